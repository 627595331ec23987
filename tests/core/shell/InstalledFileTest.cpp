/*
 * Checks where installedFilePath looks for a file: beside the executable first, then in a data
 * folder relative to it. When it is in neither place, the path beside the executable is answered.
 */
#include "core/shell/InstalledFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillet {
namespace {

TEST(InstalledFile, BesideTheExecutableFirstThenInTheDataFolder) {
    struct Case {
        std::set<std::string> present;
        const char* dataFolder;
        const char* expected;
    };
    const Case cases[] = {
        {{"/opt/q/Quillet.html", "/opt/q/../share/quillet/Quillet.html"},
         "../share/quillet",
         "/opt/q/Quillet.html"},
        {{"/opt/q/../share/quillet/Quillet.html"},
         "../share/quillet",
         "/opt/q/../share/quillet/Quillet.html"},
        {{}, "../share/quillet", "/opt/q/Quillet.html"},
        {{"/opt/q/../share/quillet/Quillet.html"}, "", "/opt/q/Quillet.html"},
    };
    for (const Case& c : cases) {
        // Existence is asked of the case's own set, so the test needs no files on disk and the
        // paths are compared as plain text, with ".." left in.
        const auto exists = [&c](const std::string& path) { return c.present.count(path) > 0; };
        EXPECT_EQ(installedFilePath("/opt/q", "Quillet.html", c.dataFolder, exists), c.expected);
    }
}

} // namespace
} // namespace quillet
