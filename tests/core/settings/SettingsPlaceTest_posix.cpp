/*
 * Checks where the settings file is placed on a POSIX system and what the file system must allow
 * there. The tests of the choice and of the user's folder pass in lambdas that answer for the disk
 * and the environment, so they depend on no real folder or variable. The others work in a TempDir
 * with real mode bits, and the sticky-folder test hands its questions to runUnprivileged, since
 * root's rights would hide a refusal.
 */
#include "core/settings/GatewaySettings.h"
#include "core/settings/SettingsPath.h"
#include "core/settings/SettingsPlace.h"

#include "tests/core/settings/TempDir.h"
#include "tests/core/settings/Unprivileged.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace quillet {
namespace {

TEST(SettingsPlace, BesideTheExecutableWheneverItsFolderOrFileCanBeWritten) {
    struct Case {
        const char* executable;
        std::set<std::string> writableFolders;
        const char* userFolder;
        const char* expected;
        std::set<std::string> writableFiles = {};
    };
    const Case cases[] = {
        // A copy in a folder of its own, as it always was.
        {"/home/ann/tools/quillet",
         {"/home/ann/tools"},
         "/home/ann/.config/quillet",
         "/home/ann/tools/quillet.ini"},
        {"/home/ann/tools/Quillet.exe",
         {"/home/ann/tools"},
         "/home/ann/.config/quillet",
         "/home/ann/tools/Quillet.ini"},
        // Installed system-wide: the user's folder.
        {"/usr/bin/quillet",
         {"/home/ann/.config"},
         "/home/ann/.config/quillet",
         "/home/ann/.config/quillet/quillet.ini"},
        {"/usr/bin/quillet-beta",
         {},
         "/home/ann/.config/quillet",
         "/home/ann/.config/quillet/quillet.ini"},
        // Nowhere better to go: beside it, where a save reports what stops it.
        {"/usr/bin/quillet", {}, "", "/usr/bin/quillet.ini"},
        {"/quillet", {"/"}, "/root/.config/quillet", "/quillet.ini"},
        // A file that may be written in a folder that may not: it stays the place.
        {"/opt/quillet/quillet",
         {},
         "/home/ann/.config/quillet",
         "/opt/quillet/quillet.ini",
         {"/opt/quillet/quillet.ini"}},
        {"/opt/quillet/quillet",
         {},
         "/home/ann/.config/quillet",
         "/home/ann/.config/quillet/quillet.ini",
         {"/opt/quillet/other.ini"}},
    };
    for (const Case& c : cases) {
        // Collects the folders the choice asks about; being a set, it accepts the same folder
        // asked twice but shows a second folder.
        std::set<std::string> asked;
        const auto writable = [&](const std::string& folder) {
            asked.insert(folder);
            return c.writableFolders.count(folder) > 0;
        };
        const auto fileWritable = [&](const std::string& file) {
            return c.writableFiles.count(file) > 0;
        };
        const SettingsFile place =
            chooseSettingsFile(c.executable, c.userFolder, writable, fileWritable);
        EXPECT_EQ(place.path, c.expected) << c.executable;
        // The user's file starts from the one beside the executable.
        const std::string beside = settingsPathFor(c.executable);
        // A starting file is named only when the chosen place is elsewhere; beside the executable
        // there is no other file to start from.
        EXPECT_EQ(place.startingFile, place.path == beside ? "" : beside) << c.executable;
        if (*c.userFolder) {
            // Only the executable's folder is looked at.
            const std::string executable = c.executable;
            const auto slash = executable.rfind('/');
            // For /usr/bin/quillet the last slash is at 8, which gives /usr/bin. For /quillet it
            // is at 0, where substr would give an empty name, so the root folder is spelled out.
            // Comparing the whole set also proves that the user's folder was not asked about.
            EXPECT_EQ(asked, std::set<std::string>{slash == 0 ? "/" : executable.substr(0, slash)});
        }
    }
}

TEST(SettingsPlace, UserFolderFollowsXdgConfigHomeThenHome) {
    using Variables = std::map<std::string, std::string>;
    // XDG_CONFIG_HOME counts only when it holds an absolute path: empty or the relative "cfg"
    // falls back to .config under HOME. An empty HOME is as good as none, and with neither
    // variable the result is empty, the case in which chooseSettingsFile stays beside the
    // executable.
    const std::pair<Variables, std::string> cases[] = {
        {{{"XDG_CONFIG_HOME", "/home/ann/cfg"}, {"HOME", "/home/ann"}}, "/home/ann/cfg/quillet"},
        {{{"HOME", "/home/ann"}}, "/home/ann/.config/quillet"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/quillet"},
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/ann"}}, "/home/ann/.config/quillet"},
        {{{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/quillet"},
        {{{"HOME", ""}}, ""},
        {{}, ""},
    };
    for (const auto& [variables, expected] : cases) {
        // Answers as getenv does: null for a variable that is not set, an empty string for one set
        // to nothing. The pointer refers into the map, which outlives the call.
        const auto environment = [&variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(userSettingsFolder(environment), expected);
    }
}

TEST(SettingsPlace, TheFirstSaveMakesTheUserFolderForTheOwnerAlone) {
    testing::TempDir home;
    const std::string config = home.file(".config");
    saveGatewayHost(config + "/quillet/quillet.ini", "10.0.0.1");
    for (const std::string& folder : {config, config + "/quillet"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file type bits from st_mode. A folder made with mode 0777 under a
        // umask of 022 would show 0755 here and fail.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

TEST(SettingsPlace, FileWritableTakesOrdinaryFilesThatMayBeWritten) {
    testing::TempDir dir;
    const std::string file = dir.file("quillet.ini");
    const std::string fifo = dir.file("fifo.ini");
    testing::writeBytes(file, "");
    // The owner may write to this FIFO under the usual umask, so it is refused for its kind and
    // not for its mode. A plain open for writing would wait for a reader.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_TRUE(fileWritable(file));
    EXPECT_FALSE(fileWritable(fifo));
    EXPECT_FALSE(fileWritable(dir.path()));
    EXPECT_FALSE(fileWritable(dir.file("missing.ini")));
}

// In a sticky folder anyone may add a file, but only its owner may replace it.
TEST(SettingsPlace, AnotherUsersFileInAStickyFolderIsNotReplaceable) {
    testing::TempDir dir;
    const std::string shared = dir.file("shared");
    const std::string open = dir.file("open");
    for (const auto& [folder, mode] : {std::pair{shared, 01777}, std::pair{open, 0777}}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // The umask cuts the mode given to mkdir but not the one given to chmod, so the sticky bit
        // and everyone's write bit are set here.
        ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
        testing::writeBytes(folder + "/quillet.ini", "");
    }
    const bool asRoot = ::geteuid() == 0;
    // As root the work runs in a child that can hand back only an exit status, so three answers
    // are packed into bits: 1 when the file in the sticky folder may be replaced, 2 when a missing
    // name there may not, 4 when the file in the open folder may not. The sum is at most 7 and
    // cannot be mistaken for kNoPrivilegeDrop, which is 99.
    const int result = testing::runUnprivileged([&] {
        const bool otherUsers = fileReplaceable(shared + "/quillet.ini");
        return (otherUsers ? 1 : 0) | (fileReplaceable(shared + "/missing.ini") ? 0 : 2) |
               (fileReplaceable(open + "/quillet.ini") ? 0 : 4);
    });
    ASSERT_NE(result, testing::kNoPrivilegeDrop);
    // Run as its owner, the file may be replaced: only a process that became another user shows
    // the refusal.
    EXPECT_EQ(result, asRoot ? 0 : 1);
    // Back in the test's own process, which owns the file, the sticky bit is no obstacle.
    EXPECT_TRUE(fileReplaceable(shared + "/quillet.ini"));
}

} // namespace
} // namespace quillet
