/*
 * Both comparisons pass bytes through the same fold, so two texts that less orders neither way are
 * equal.
 */
#include "core/lists/AsciiCaseCollation.h"

#include <algorithm>

namespace quillet {
namespace {

unsigned char fold(char c) {
    // Where char is signed, bytes above 127 would otherwise sort before ASCII.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

bool AsciiCaseCollation::equal(std::string_view a, std::string_view b) const {
    // The size test comes first because std::equal reads b as far as a reaches.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

bool AsciiCaseCollation::less(std::string_view a, std::string_view b) const {
    // A prefix sorts first: "ab" before "ABC".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return fold(x) < fold(y); });
}

std::shared_ptr<const TextCollation> AsciiCaseCollation::shared() {
    static const auto instance = std::make_shared<const AsciiCaseCollation>();
    return instance;
}

} // namespace quillet
