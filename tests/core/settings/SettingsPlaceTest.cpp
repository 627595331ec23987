#include "core/settings/GatewaySettings.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillet {
namespace {

TEST(SettingsPlace, TheFirstSaveMakesTheMissingUserFolderAndLookingMakesNothing) {
    testing::TempDir home;
    // Two folders missing, one with a name beyond ASCII.
    const std::string config = home.file("Config \xc3\xbc");
    const std::string path = home.file("Config \xc3\xbc/quillet/quillet.ini");

    EXPECT_EQ(loadGatewayHost(path), "");
    EXPECT_FALSE(std::filesystem::exists(testing::nativePath(config)));

    saveGatewayHost(path, "10.0.0.1");
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.1");
    EXPECT_TRUE(
        std::filesystem::is_directory(testing::nativePath(home.file("Config \xc3\xbc/quillet"))));
}

} // namespace
} // namespace quillet
