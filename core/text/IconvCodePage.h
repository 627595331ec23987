#pragma once

#include "core/text/CodePage.h"

#include <string>

namespace quillet {

// A code page decoded by the C library's iconv; used for the double-byte pages (932, 936, 949,
// 950), whose tables are far too large to carry ourselves.
class IconvCodePage final : public CodePage {
public:
    // The page under iconv's name. Where this system's iconv cannot convert from it, every byte
    // above 127 is shown as undecodable: nothing is lost, and nothing is shown wrongly.
    explicit IconvCodePage(std::string name) : name_(std::move(name)) {}

    std::u32string decode(std::string_view bytes) const override;

private:
    std::string name_;
};

} // namespace quillet
