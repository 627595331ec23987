#include "core/settings/GatewaySettings.h"
#include "core/settings/SendFormSettings.h"

#include "tests/core/settings/FakeSendForm.h"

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

// Installed where it may not write: the user's file is saved, the one beside is only read.
TEST(SettingsPlace, TheUserFileStartsFromTheFileBesideTheProgramWhichStaysUnchanged) {
    testing::TempDir dir;
    const std::string beside = dir.file("program/quillet.ini");
    const std::string user = dir.file("user/quillet/quillet.ini");
    const std::string besideBytes = "[MsgBox]\r\nPort=8300\r\n[DUN]\r\nGateway=10.0.0.1\r\n"
                                    "[Hosts]\r\n0=alpha\r\n[Messages]\r\n0=Lunch?\r\n";
    std::filesystem::create_directory(testing::nativePath(dir.file("program")));
    testing::writeBytes(beside, besideBytes);
    const SettingsFile place(user, beside);

    EXPECT_EQ(loadGatewayHost(place), "10.0.0.1");
    testing::FakeSendForm form;
    form.load(place);
    EXPECT_EQ(form.clientPort, 8300);
    ASSERT_EQ(form.hosts.count(), 1u);
    EXPECT_EQ(form.hosts.at(0), "alpha");
    EXPECT_FALSE(testing::exists(user));

    // The first save keeps what it did not change, so the lists beside come along.
    saveGatewayHost(place, "10.0.0.2");
    EXPECT_EQ(testing::readBytes(user), "[MsgBox]\r\nPort=8300\r\n[DUN]\r\nGateway=10.0.0.2\r\n"
                                        "[Hosts]\r\n0=alpha\r\n[Messages]\r\n0=Lunch?\r\n");
    EXPECT_EQ(testing::readBytes(beside), besideBytes);

    // From then on the user's file alone counts.
    testing::writeBytes(beside, "[DUN]\r\nGateway=10.0.0.9\r\n");
    EXPECT_EQ(loadGatewayHost(place), "10.0.0.2");
}

TEST(SettingsPlace, WithoutAFileBesideTheUserFileStartsFromDefaults) {
    testing::TempDir dir;
    const SettingsFile place(dir.file("user/quillet.ini"), dir.file("missing/quillet.ini"));
    testing::FakeSendForm form;
    form.load(place);
    EXPECT_EQ(form.clientPort, 8202);
    form.save(place);
    EXPECT_TRUE(testing::exists(place.path));
    EXPECT_FALSE(testing::exists(place.startingFile));
}

} // namespace
} // namespace quillet
