#include "core/settings/GatewaySettings.h"
#include "core/settings/IniStore.h"
#include "core/settings/SendFormSettings.h"
#include "core/shell/WindowsText.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace quillet {
namespace {

DWORD attributesOf(const std::string& path) {
    return ::GetFileAttributesW(windows_text::widen(path).c_str());
}

class FileAttributes : public ::testing::Test {
protected:
    void setAttributes(DWORD attributes) {
        ASSERT_TRUE(::SetFileAttributesW(windows_text::widen(path).c_str(), attributes));
    }

    testing::TempDir dir;
    std::string path = dir.file("quillet.ini");
    std::string before = "[DUN]\r\nGateway=10.0.0.1\r\n[MsgBox]\r\nTop=5\r\n[Hosts]\r\n0=a\r\n";
};

// A file the user made read-only is left as it is: saves are refused with the user's text,
// nothing is left beside it, and loads still read it.
TEST_F(FileAttributes, AReadOnlyFileRefusesSavesAndStillLoads) {
    testing::writeBytes(path, before);
    setAttributes(FILE_ATTRIBUTE_READONLY);
    const std::vector<std::function<void()>> saves{
        [&] {
            testing::FakeSendForm form;
            form.hosts.add("b");
            saveSendFormSettings(path, form);
        },
        [&] { saveGatewayHost(path, "10.0.0.99"); },
    };
    for (const auto& save : saves) {
        try {
            save();
            ADD_FAILURE() << "a save went through";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
    }
    EXPECT_EQ(testing::readBytes(path), before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"});
    EXPECT_TRUE(attributesOf(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.1");
}

TEST_F(FileAttributes, AHiddenFileStaysHiddenAfterASave) {
    testing::writeBytes(path, before);
    setAttributes(FILE_ATTRIBUTE_HIDDEN);
    saveGatewayHost(path, "10.0.0.99");
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.99");
    EXPECT_TRUE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"});
}

} // namespace
} // namespace quillet
