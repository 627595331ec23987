/*
 * Checks saves and loads when the modes of the folder or the file restrict writing. The fixture
 * writes a settings file, sets the modes given by the parameter, and runs each save through
 * runUnprivileged, because permission bits do not hold back root. The result comes back as an int
 * and is compared with the expected outcome, after which the file itself is examined. Where the
 * file can be written, the save must match one made in an ordinary folder; elsewhere it must be
 * refused and change nothing.
 */
#include "core/settings/GatewaySettings.h"
#include "core/settings/SendFormSettings.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"
#include "tests/core/settings/Unprivileged.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace quillet {
namespace {

using testing::runUnprivileged;

// A plain enum, so the values convert to the int that runUnprivileged hands back.
enum Outcome { Refused = 0, NotRefused = 1, WrongMessage = 2 };

// Turns the exception into a result, so that the verdict can be returned from runUnprivileged. A
// runtime_error with another text counts as WrongMessage and so fails both expectations.
int attemptSave(const std::string& path, const std::function<void(const std::string&)>& save) {
    try {
        save(path);
    } catch (const std::runtime_error& error) {
        return std::string(error.what()) == "Unable to write to " + path ? Refused : WrongMessage;
    }
    return NotRefused;
}

// Each save, as the windows make it.
void saveSendForm(const std::string& path) {
    testing::FakeSendForm form;
    form.setBounds(7, 8, 9, 10);
    // One short host and no messages make the new file shorter than the old one with its 300-byte
    // message.
    form.hosts.add("b");
    form.save(path);
}

void saveGateway(const std::string& path) {
    saveGatewayHost(path, "10.0.0.99");
}

// The modes are set in SetUp, the file's before the folder's.
struct Blocker {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    bool savedInPlace; // the folder takes no new file, but the file may be written
};

class ReadOnly : public ::testing::TestWithParam<Blocker> {
protected:
    void SetUp() override {
        // The file has to be created first, since a folder of mode 0555 would refuse it to an
        // ordinary user.
        testing::writeBytes(path, before);
        ASSERT_EQ(::chmod(path.c_str(), GetParam().fileMode), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), GetParam().folderMode), 0);
    }

    // Either the save goes through in place, ending as the same save ends in a folder that can
    // be written (a shorter file than before, so the tail must go), with the file's owner and
    // mode as they were; or it is refused and leaves the file alone. Nothing is left beside it.
    void expectSave(const std::function<void(const std::string&)>& save) {
        struct stat old {};
        ASSERT_EQ(::stat(path.c_str(), &old), 0);
        const int outcome = runUnprivileged([&] { return attemptSave(path, save); });
        if (GetParam().savedInPlace) {
            testing::TempDir writable;
            const std::string reference = writable.file("quillet.ini");
            testing::writeBytes(reference, before);
            // The same save over the same starting bytes, without restrictions, supplies the
            // expected contents.
            save(reference);
            EXPECT_EQ(outcome, NotRefused);
            EXPECT_EQ(testing::readBytes(path), testing::readBytes(reference));
            struct stat now {};
            ASSERT_EQ(::stat(path.c_str(), &now), 0);
            // An unchanged inode shows that the file was rewritten in place and not replaced by a
            // new one under the same name.
            EXPECT_EQ(now.st_ino, old.st_ino);
            EXPECT_EQ(now.st_uid, old.st_uid);
            EXPECT_EQ(now.st_mode, old.st_mode);
        } else {
            EXPECT_EQ(outcome, Refused);
            EXPECT_EQ(testing::readBytes(path), before);
        }
        EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"});
    }

    testing::TempDir dir;
    std::string path = dir.file("quillet.ini");
    std::string before = "[DUN]\r\nGateway=10.0.0.1\r\n[MsgBox]\r\nTop=5\r\n[Hosts]\r\n0=a\r\n"
                         "[Messages]\r\n0=" +
                         std::string(300, 'm') + "\r\n";
};

TEST_P(ReadOnly, SendFormSave) {
    expectSave(saveSendForm);
}

TEST_P(ReadOnly, GatewaySave) {
    expectSave(saveGateway);
}

TEST_P(ReadOnly, LoadsStillReadTheFile) {
    // Three checks travel in one int as the bits 1, 2 and 4, so 7 means that all hold; a result of
    // 5 would point to the host list.
    const int found = runUnprivileged([this] {
        testing::FakeSendForm form;
        form.load(path);
        return (form.top() == 5 ? 1 : 0) +
               (form.hosts.items() == std::vector<std::string>{"a"} ? 2 : 0) +
               (loadGatewayHost(path) == "10.0.0.1" ? 4 : 0);
    });
    EXPECT_EQ(found, 7);
}

// A file of mode 0444 is refused in both folder modes, while mode 0666 is enough even in a folder
// that takes no new entries.
const Blocker kBlockers[] = {
    {"WritableFileInReadOnlyFolder", 0555, 0666, true},
    {"ReadOnlyFile", 0755, 0444, false},
    {"ReadOnlyFileInReadOnlyFolder", 0555, 0444, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnly, ::testing::ValuesIn(kBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file to write in place, the save would have to create one, which the folder forbids.
// Nothing may be left in it.
TEST(ReadOnlyFolder, RefusesAFirstSave) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(runUnprivileged([&] { return attemptSave(path, saveGateway); }), Refused);
    EXPECT_TRUE(dir.names().empty());
}

} // namespace
} // namespace quillet
