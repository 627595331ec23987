#pragma once

#include "core/text/CodePage.h"

#include <memory>

namespace quillet {

// A Windows double-byte code page (932, 936, 949, 950), decoded by the system: the C library's
// iconv on Linux, MultiByteToWideChar on Windows. Their tables are far too large to carry.
std::unique_ptr<CodePage> makeDoubleByteCodePage(int number);

} // namespace quillet
