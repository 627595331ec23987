/*
 * Chooses the decoder for a page number: 1251 finds a built-in table, 932 goes to the system.
 */
#include "core/text/AnsiCodePage.h"

#include "core/text/DoubleByteCodePage.h"
#include "core/text/SingleByteCodePage.h"

namespace quillet {

std::unique_ptr<CodePage> makeAnsiCodePage(int number) {
    if (const SingleByteTable* table = SingleByteCodePage::tableOf(number))
        return std::make_unique<SingleByteCodePage>(*table);
    switch (number) {
    case 932:
    case 936:
    case 949:
    case 950:
        return makeDoubleByteCodePage(number);
    default:
        // The dereference relies on singleByteTables holding 1252, since tableOf gives nullptr
        // otherwise.
        return std::make_unique<SingleByteCodePage>(*SingleByteCodePage::tableOf(1252));
    }
}

} // namespace quillet
