#pragma once

#include <string_view>

namespace quillet {

// How list items compare: whole texts, without regard to letter case, blanks counting.
// Core only knows bytes; the window supplies the user's locale rules through this.
// `less` must be a strict weak order, and `equal` must hold for any two texts that
// `less` orders neither way round.
class TextCollation {
public:
    virtual ~TextCollation() = default;

    virtual bool equal(std::string_view a, std::string_view b) const = 0;
    virtual bool less(std::string_view a, std::string_view b) const = 0;
};

} // namespace quillet
