/*
 * Compares the path the system reports for the running program with what is known of this test
 * executable.
 */
#include "core/settings/SystemPath.h"
#include "core/settings/SettingsPath.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillet {
namespace {

TEST(SystemPath, ExecutablePathIsThisTestProgramsFullPath) {
    const auto self = testing::nativePath(system_path::executablePath());
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
    // Ties the test to the executable's name: building it under a name other than settings_tests
    // makes this fail.
    EXPECT_EQ(self.stem(), "settings_tests");
    EXPECT_EQ(testing::nativePath(settingsPathFor(system_path::executablePath())),
              std::filesystem::path(self).replace_extension(".ini"));
}

} // namespace
} // namespace quillet
