#pragma once

#include "core/lists/TextCollation.h"

// List items compared as the user reads them: decoded from the locale's encoding and compared
// without regard to letter case by Unicode's case folding, so "Ärger" equals "ärger".
class LocaleCollation final : public quillet::TextCollation {
public:
    bool equal(std::string_view a, std::string_view b) const override;
    bool less(std::string_view a, std::string_view b) const override;
};
