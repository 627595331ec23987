#include "core/settings/SettingsPath.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// A backslash is an ordinary character of a file name here.
TEST(PosixSettingsPath, BackslashIsPartOfTheName) {
    EXPECT_EQ(settingsPathFor("/opt/v1.2\\quillet"), "/opt/v1.ini");
}

} // namespace
} // namespace quillet
