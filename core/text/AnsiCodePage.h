#pragma once

#include "core/text/CodePage.h"

#include <memory>

namespace quillet {

// The Windows ANSI code page `number` as this system can decode it: the single-byte pages (874,
// 1250 to 1258) from our own tables, the double-byte pages (932, 936, 949, 950) through the
// system (makeDoubleByteCodePage). Any other number gives Windows-1252.
std::unique_ptr<CodePage> makeAnsiCodePage(int number);

} // namespace quillet
