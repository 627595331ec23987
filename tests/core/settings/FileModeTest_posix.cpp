/*
 * Checks on POSIX systems that a save changes a settings file's contents but not its mode, its
 * owner and group, or the symbolic link that leads to it. One test writes through IniStore
 * directly, the other through saveGatewayHost, once as root and once without privileges. Both
 * prepare the file, save, and then compare what stat reports.
 */
#include "core/settings/GatewaySettings.h"
#include "core/settings/IniStore.h"

#include "tests/core/settings/TempDir.h"
#include "tests/core/settings/Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

TEST(FileMode, ASaveKeepsTheFilesModeAndLink) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    const std::string real = dir.file("real.ini");
    testing::writeBytes(real, "[A]\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // The target is relative, so it is looked up in the folder that holds the link.
    ASSERT_EQ(::symlink("real.ini", path.c_str()), 0);
    IniStore store(path);
    store.writeString("A", "x", "1");
    store.close();

    struct stat info {};
    // lstat looks at the link itself and would show a regular file put in its place; the later
    // stat follows it to real.ini.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testing::readBytes(real), "[A]\r\nx=1\r\n");
}

// Root hands the new file back to the old one's owner and group; a user who owns the file keeps
// its group when they belong to it, although it is not the group new files of theirs get.
TEST(FileMode, ASaveKeepsTheFilesOwnerAndGroup) {
    // Giving a file to another user takes root, so the whole test depends on it.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file away";
    }
    constexpr gid_t kOtherGroup = 100;
    struct Case {
        const char* who;
        bool unprivileged;
    };
    for (const Case c : {Case{"root", false}, Case{"the owner", true}}) {
        testing::TempDir dir;
        const std::string path = dir.file("quillet.ini");
        testing::writeBytes(path, "[DUN]\r\n");
        // Lets the unprivileged run create files in a folder that root made.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        ASSERT_EQ(::chown(path.c_str(), testing::kNobody, kOtherGroup), 0);
        // Comes after chown, which may clear the set-group-ID bit, the 02000 in 02640.
        ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
        // Returns 0 so that the direct call and runUnprivileged can be compared with the same
        // success value.
        const auto save = [&path] {
            saveGatewayHost(path, "10.0.0.99");
            return 0;
        };
        ASSERT_EQ(c.unprivileged ? testing::runUnprivileged(save, {kOtherGroup}) : save(), 0)
            << c.who;

        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(testing::readBytes(path), "[DUN]\r\nGateway=10.0.0.99\r\n") << c.who;
        EXPECT_EQ(info.st_uid, testing::kNobody) << c.who;
        EXPECT_EQ(info.st_gid, kOtherGroup) << c.who;
        EXPECT_EQ(info.st_mode & 07777, 02640u) << c.who;
    }
}

} // namespace
} // namespace quillet
