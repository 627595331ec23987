#include "core/text/IconvCodePage.h"

#include <array>
#include <cerrno>

#include <iconv.h>

namespace quillet {

namespace {

// One conversion's state; each decode takes its own, so a page may be used from any thread.
class Conversion {
public:
    explicit Conversion(const std::string& from)
        : descriptor_(iconv_open("UTF-32LE", from.c_str())) {}
    ~Conversion() {
        if (valid())
            iconv_close(descriptor_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return descriptor_; }

private:
    iconv_t descriptor_;
};

void appendUtf32Le(std::u32string& characters, const char* from, const char* to) {
    for (; from + 4 <= to; from += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(from);
        characters +=
            char32_t{b[0]} | char32_t{b[1]} << 8 | char32_t{b[2]} << 16 | char32_t{b[3]} << 24;
    }
}

// Converts as much as fits in one buffer; false when iconv stopped at a sequence it rejects.
// With no input left (`in` null), writes out what the conversion still holds and resets it.
bool convertSome(iconv_t descriptor, char** in, std::size_t* inLeft, std::u32string& characters) {
    std::array<char, 4 * 128> buffer;
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = iconv(descriptor, in, inLeft, &out, &outLeft);
    appendUtf32Le(characters, buffer.data(), out);
    return result != static_cast<std::size_t>(-1) || errno == E2BIG;
}

} // namespace

std::u32string IconvCodePage::decode(std::string_view bytes) const {
    const Conversion conversion(name_);
    std::u32string characters;
    characters.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data()); // iconv's signature; it only reads
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        if (conversion.valid()) {
            if (convertSome(conversion.get(), &in, &inLeft, characters))
                continue;
            convertSome(conversion.get(), nullptr, nullptr, characters);
        }
        // The byte at `in` begins no character: it stands for itself, and the next byte may
        // begin one again.
        const auto byte = static_cast<unsigned char>(*in);
        characters += byte < 0x80 ? char32_t{byte} : undecodableByte(byte);
        ++in;
        --inLeft;
    }
    // Pages such as 1258 hold a letter back until they know whether an accent follows it.
    if (conversion.valid())
        convertSome(conversion.get(), nullptr, nullptr, characters);
    return characters;
}

} // namespace quillet
