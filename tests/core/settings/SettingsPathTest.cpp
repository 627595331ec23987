/*
 * Feeds program paths to settingsPathFor and compares each result, character for character, with
 * the settings path expected back.
 */
#include "core/settings/SettingsPath.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quillet {
namespace {

class SettingsPath : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(SettingsPath, ReplacesTheExtensionOfTheFileName) {
    EXPECT_EQ(settingsPathFor(GetParam().first), GetParam().second);
}

// A dot counts only after the last slash: in /opt/v1.2/quillet the one in v1.2 is left alone and
// .ini is appended. The last dot of the name starts the extension, so quillet.tar.gz gives
// quillet.tar.ini.
INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsPath,
    ::testing::Values(std::pair{"/opt/quillet/quillet", "/opt/quillet/quillet.ini"},
                      std::pair{"/opt/quillet/Quillet.exe", "/opt/quillet/Quillet.ini"},
                      std::pair{"/opt/v1.2/quillet", "/opt/v1.2/quillet.ini"},
                      std::pair{"/opt/v1.2/quillet.bin", "/opt/v1.2/quillet.ini"},
                      std::pair{"/opt/quillet.tar.gz", "/opt/quillet.tar.ini"},
                      std::pair{"/opt/quillet.", "/opt/quillet.ini"},
                      std::pair{"/opt/.quillet", "/opt/.ini"}, std::pair{"quillet", "quillet.ini"},
                      std::pair{"./quillet", "./quillet.ini"}));

} // namespace
} // namespace quillet
