/*
 * Checks how windowsFileUrl turns Windows paths, given as UTF-8, into file URLs.
 */
#include "core/shell/FileUrl.h"

#include <gtest/gtest.h>

#include <utility>

TEST(WindowsFileUrl, EscapesWhatAUrlWouldReadOtherwise) {
    // Escaping works byte by byte: the two bytes C3 BC become %C3%BC. A server name takes the
    // host's place, giving two slashes after the colon instead of three.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Quillet\\Quillet.html", "file:///C:/Quillet/Quillet.html"},
        {"C:\\Tools\\C#\\Quillet.html", "file:///C:/Tools/C%23/Quillet.html"},
        {"D:\\My Tools\\100% sure?\\Quillet.html",
         "file:///D:/My%20Tools/100%25%20sure%3F/Quillet.html"},
        {"C:\\Users\\J\xc3\xbcrgen\\Quillet.html", "file:///C:/Users/J%C3%BCrgen/Quillet.html"},
        {"\\\\server\\share\\a&b\\Quillet.html", "file://server/share/a%26b/Quillet.html"},
    };
    for (const auto& [path, url] : cases)
        EXPECT_EQ(quillet::windowsFileUrl(path), url) << path;
}
