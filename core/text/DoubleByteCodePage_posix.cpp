/*
 * Builds iconv's name for a double-byte page: 932 becomes "CP932" for IconvCodePage.
 */
#include "core/text/DoubleByteCodePage.h"

#include "core/text/IconvCodePage.h"

#include <string>

namespace quillet {

std::unique_ptr<CodePage> makeDoubleByteCodePage(int number) {
    return std::make_unique<IconvCodePage>("CP" + std::to_string(number));
}

} // namespace quillet
