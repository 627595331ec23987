#include "core/settings/GatewaySettings.h"
#include "core/settings/SendFormSettings.h"
#include "core/settings/TemporaryName.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet {
namespace {

struct NotAFile {
    const char* name;
    // Makes the thing at `path` in `dir`; false when this system does not let the test make it.
    std::function<bool(const testing::TempDir& dir, const std::string& path)> make;
    mode_t type;
};

bool makeFifo(const testing::TempDir&, const std::string& path) {
    return ::mkfifo(path.c_str(), 0666) == 0;
}

bool makeSocket(const testing::TempDir&, const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A link to an endless device, one of the test's own making, so that no fault of the save can
// touch the system's /dev/zero.
bool makeLinkToZero(const testing::TempDir& dir, const std::string& path) {
    const std::string zero = dir.file("zero");
    return ::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0 &&
           ::symlink(zero.c_str(), path.c_str()) == 0;
}

class NotAFileTest : public ::testing::TestWithParam<NotAFile> {};

// Start-up neither waits on it nor reads it, loads give the defaults, and the thing stays as it
// is: only the user's save puts a settings file in its place, and a link's target is untouched.
TEST_P(NotAFileTest, ReadsAsNoFileAndOnlyASaveReplacesIt) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    if (!GetParam().make(dir, path)) {
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    }
    auto loads = std::async(std::launch::async, [&path] {
        testing::FakeSendForm form;
        form.load(path);
        return loadGatewayHost(path) + "," + std::to_string(form.top());
    });
    if (loads.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the load waits on a " << GetParam().name;
        // Lets each load that waits for a writer go on; it then reads the end at once.
        do {
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
        } while (loads.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    }
    EXPECT_EQ(loads.get(), ",100");
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, GetParam().type);

    saveGatewayHost(path, "10.0.0.99");
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.99");
    if (::stat(dir.file("zero").c_str(), &info) == 0) {
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

const NotAFile kNotFiles[] = {
    {"Fifo", makeFifo, S_IFIFO},
    {"Socket", makeSocket, S_IFSOCK},
    {"LinkToZeroDevice", makeLinkToZero, S_IFLNK},
};

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeftoverTemporaries, ThoseOfARunningProcessStay) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    const std::string running =
        dir.file(temporary_name::make("quillet.ini", static_cast<unsigned long>(::getppid()), 1));
    testing::writeBytes(running, "");
    saveGatewayHost(path, "10.0.0.99");
    EXPECT_TRUE(testing::exists(running));
}

} // namespace
} // namespace quillet
