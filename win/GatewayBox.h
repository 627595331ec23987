#pragma once

#include <string>

// A modal box centred on the screen with a caption, a prompt over one edit field of at most 255
// characters, OK (the default) and Cancel. The field opens with `value`, all of it selected.
// Answers the field's text after OK, and `value` after Cancel, Escape or the close box.
std::string InputBox(const std::wstring& caption, const std::wstring& prompt,
                     const std::string& value);
