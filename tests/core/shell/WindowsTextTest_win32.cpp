/*
 * Checks that text survives the trip from UTF-8 to the wide form and back, and that system
 * messages arrive without line breaks, or empty for a number that has no message.
 */
#include "core/shell/WindowsText.h"

#include <gtest/gtest.h>

#include <string>

#include <winsock2.h>

namespace quillet {
namespace {

TEST(WindowsText, AnyCharactersSurviveTheTripThroughTheWideForm) {
    // Holds characters of one, two, three and four UTF-8 bytes; the last, U+1F4EE, needs a
    // surrogate pair in Windows' 16-bit wchar_t.
    const std::string utf8 = "Qu\xC3\xAFllet \xCE\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xAE";
    const std::wstring wide = windows_text::widen(utf8);
    EXPECT_EQ(wide, L"Qu\u00EFllet \u03A9 \u65E5\u672C \U0001F4EE");
    EXPECT_EQ(windows_text::narrow(wide), utf8);
    EXPECT_EQ(windows_text::widen(""), L"");
}

TEST(WindowsText, SystemMessageHasNoClosingLineBreak) {
    for (const DWORD code :
         {DWORD{WSAEINVAL}, DWORD{WSAHOST_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED}}) {
        const std::string text = windows_text::systemMessage(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_last_of("\r\n"), std::string::npos) << code << ": " << text;
    }
}

TEST(WindowsText, SystemMessageOfANumberWithoutOneIsEmpty) {
    EXPECT_EQ(windows_text::systemMessage(0x2000FFFFul), "");
}

} // namespace
} // namespace quillet
