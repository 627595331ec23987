#pragma once

#include "core/text/CodePage.h"

#include <string>
#include <string_view>

namespace quillet {

// The characters a received text stands for. Senders on current Linux and macOS desktops send
// UTF-8; Windows programs send their ANSI code page. A text that is well-formed UTF-8 and holds
// a byte above 127 is therefore read as UTF-8, and any other text in `legacy`, the ANSI code page
// of this desktop's language; plain ASCII reads the same either way. `endsCut` says that the
// receiver cut the text to its length, perhaps inside a character.
std::u32string decodeReceivedText(std::string_view text, const CodePage& legacy,
                                  bool endsCut = false);

} // namespace quillet
