/*
 * Checks that saving settings on Windows respects what is set on the file itself: the read-only
 * and hidden attributes and the access list. The fixture gives every test its own folder and the
 * same starting bytes. Each test writes the file first, then changes its attributes or access
 * list, then saves, because those calls need a file that exists.
 */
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
#include <vector>

#include <windows.h>

#include <sddl.h>

namespace quillet {
namespace {

// A failed call returns INVALID_FILE_ATTRIBUTES, which has all bits set, so a bit test tells
// something only about an existing file. The tests also read the file.
DWORD attributesOf(const std::string& path) {
    return ::GetFileAttributesW(windows_text::widen(path).c_str());
}

class FileAttributes : public ::testing::Test {
protected:
    // Replaces the whole attribute set instead of adding to it.
    void setAttributes(DWORD attributes) {
        ASSERT_TRUE(::SetFileAttributesW(windows_text::widen(path).c_str(), attributes));
    }

    // Must stay declared ahead of path, whose initialiser calls it.
    testing::TempDir dir;
    std::string path = dir.file("quillet.ini");
    std::string before = "[DUN]\r\nGateway=10.0.0.1\r\n[MsgBox]\r\nTop=5\r\n[Hosts]\r\n0=a\r\n";
};

// A file the user made read-only is left as it is: saves are refused with the user's text,
// nothing is left beside it, and loads still read it.
TEST_F(FileAttributes, AReadOnlyFileRefusesSavesAndStillLoads) {
    testing::writeBytes(path, before);
    setAttributes(FILE_ATTRIBUTE_READONLY);
    // Covers both ways of saving, the window's settings and the gateway address; each has to fail
    // with the same text.
    const std::vector<std::function<void()>> saves{
        [&] {
            testing::FakeSendForm form;
            form.hosts.add("b");
            form.save(path);
        },
        [&] { saveGatewayHost(path, "10.0.0.99"); },
    };
    for (const auto& save : saves) {
        try {
            save();
            // Records the failure without throwing, so the loop still tries the next save.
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

// Gives the access list as text so that two states can be compared as strings, or "none" when it
// cannot be read.
std::wstring accessListOf(const std::string& path) {
    const std::wstring wide = windows_text::widen(path);
    // The first call passes no buffer and only fetches the size; needed stays 0 if even that
    // fails.
    DWORD needed = 0;
    ::GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<unsigned char> descriptor(needed);
    if (needed == 0 || !::GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION,
                                           descriptor.data(), needed, &needed))
        return L"none";
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"none";
    // Copied before LocalFree, as the system allocated the text.
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

TEST_F(FileAttributes, ASaveKeepsTheFilesAccessList) {
    testing::writeBytes(path, before);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;FA;;;WD)(A;;FR;;;BU)", SDDL_REVISION_1, &descriptor, nullptr));
    // The result is kept and asserted after LocalFree, since a failed assertion returns at once
    // and would skip the release.
    const BOOL set = ::SetFileSecurityW(windows_text::widen(path).c_str(),
                                        DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(set);
    // Read back from the file instead of using the literal above, so only a change made by the
    // save can make the comparison fail.
    const std::wstring kept = accessListOf(path);
    // Without this, two failed reads would compare equal.
    ASSERT_NE(kept, L"none");

    saveGatewayHost(path, "10.0.0.99");
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.99");
    EXPECT_EQ(accessListOf(path), kept);
}

} // namespace
} // namespace quillet
