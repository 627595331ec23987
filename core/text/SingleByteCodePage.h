#pragma once

#include "core/text/CodePage.h"
#include "core/text/SingleByteTables.h"

namespace quillet {

// A Windows single-byte code page (874, 1250 to 1258) from its table.
class SingleByteCodePage final : public CodePage {
public:
    explicit SingleByteCodePage(const SingleByteTable& table) : table_(table) {}

    std::u32string decode(std::string_view bytes) const override;

    // The table of page `number`, or nullptr when it is no single-byte page of ours.
    static const SingleByteTable* tableOf(int number);

private:
    const SingleByteTable& table_;
};

} // namespace quillet
