/*
 * Runs settingsPathFor on paths as Windows writes them, where a backslash and a slash both end a
 * folder name.
 */
#include "core/settings/SettingsPath.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quillet {
namespace {

class WindowsSettingsPath : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(WindowsSettingsPath, ReplacesTheExtensionAfterEitherSeparator) {
    EXPECT_EQ(settingsPathFor(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsSettingsPath,
                         ::testing::Values(std::pair{"C:\\Program Files\\Quillet\\quillet.exe",
                                                     "C:\\Program Files\\Quillet\\quillet.ini"},
                                           std::pair{"C:\\v1.2\\quillet", "C:\\v1.2\\quillet.ini"},
                                           std::pair{"C:\\v1.2/quillet", "C:\\v1.2/quillet.ini"},
                                           std::pair{"\\\\server\\share.d\\Quillet.EXE",
                                                     "\\\\server\\share.d\\Quillet.ini"},
                                           std::pair{"C:quillet.exe", "C:quillet.ini"}));

} // namespace
} // namespace quillet
