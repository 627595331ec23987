/*
 * Decodes double-byte pages with one MultiByteToWideChar call per non-ASCII character, stepping
 * through the text by one or two bytes.
 */
#include "core/text/DoubleByteCodePage.h"

#include <windows.h>

namespace quillet {

namespace {

// One character at a time, so that a bad sequence costs only its first byte, as on Linux.
class SystemCodePage final : public CodePage {
public:
    explicit SystemCodePage(UINT number) : number_(number) {}

    std::u32string decode(std::string_view bytes) const override {
        std::u32string characters;
        characters.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80) {
                characters += byte;
                ++i;
                continue;
            }
            // A lead byte that ends the text has no partner, so it is tried alone and the call
            // never reads past the end.
            const int length = ::IsDBCSLeadByteEx(number_, byte) && i + 1 < bytes.size() ? 2 : 1;
            wchar_t wide[2] = {};
            // MB_ERR_INVALID_CHARS makes a bad sequence fail with 0 instead of yielding a
            // substitute character.
            if (::MultiByteToWideChar(number_, MB_ERR_INVALID_CHARS, bytes.data() + i, length, wide,
                                      2) == 1) {
                characters += static_cast<char32_t>(wide[0]);
                i += static_cast<std::size_t>(length);
            } else {
                // After a failed pair the second byte gets its own turn, as it may be ASCII or a
                // lead itself.
                characters += undecodableByte(byte);
                ++i;
            }
        }
        return characters;
    }

private:
    UINT number_;
};

} // namespace

std::unique_ptr<CodePage> makeDoubleByteCodePage(int number) {
    return std::make_unique<SystemCodePage>(static_cast<UINT>(number));
}

} // namespace quillet
