#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A modal box centred on the screen with a caption, a prompt over one edit field, OK (the default)
// and Cancel. The field opens with `value`, all of it selected; typing stops at 255 characters,
// but a longer value is shown whole.
// Answers the field's text after OK, and nothing after Cancel, Escape or the close box.
std::optional<std::wstring> InputBox(HWND owner, const std::wstring& caption,
                                     const std::wstring& prompt, const std::wstring& value);
