#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The file URL of a Windows path given in UTF-8 ("C:\Help\C#\Quillet.html" ->
// "file:///C:/Help/C%23/Quillet.html"; a share's "\\server\x" -> "file://server/x"), with every
// byte that a URL would read otherwise ("#", "%", "?", blanks, non-ASCII) percent-encoded, so a
// fragment put after it names the place in that very file.
std::string windowsFileUrl(std::string_view path);

} // namespace quillet
