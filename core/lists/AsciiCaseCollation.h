#pragma once

#include "core/lists/TextCollation.h"

#include <memory>

namespace quillet {

// Folds A-Z onto a-z and compares the bytes as unsigned values; bytes above 127 compare
// as they are. Enough for host names and addresses, and the rule core falls back on when
// no locale-aware collation is given.
class AsciiCaseCollation final : public TextCollation {
public:
    bool equal(std::string_view a, std::string_view b) const override;
    bool less(std::string_view a, std::string_view b) const override;

    static std::shared_ptr<const TextCollation> shared();
};

} // namespace quillet
