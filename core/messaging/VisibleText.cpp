#include "core/messaging/VisibleText.h"

#include <array>

namespace quillet {

namespace {

struct LineBreakSequence {
    std::string_view bytes;
    std::string_view mark;
};

constexpr std::array<LineBreakSequence, 3> unicodeLineBreaks{{
    {"\xC2\x85", "^(NEL)"},
    {"\xE2\x80\xA8", "^(LS)"},
    {"\xE2\x80\xA9", "^(PS)"},
}};

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isControl(c)) {
            shown += '^';
            shown += c == 0x7F ? '?' : static_cast<char>(c + '@');
            ++i;
            continue;
        }
        bool replaced = false;
        if (c == 0xC2 || c == 0xE2) {
            for (const auto& lineBreak : unicodeLineBreaks) {
                if (text.substr(i, lineBreak.bytes.size()) == lineBreak.bytes) {
                    shown += lineBreak.mark;
                    i += lineBreak.bytes.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            shown += text[i++];
    }
    return shown;
}

} // namespace quillet
