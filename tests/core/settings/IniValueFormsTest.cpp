/*
 * Reads settings values back in three ways, as text, as a 32-bit integer and as a flag, and checks
 * what integers and flags look like once written. The parameterised test puts the raw bytes of one
 * table row under a fixed key, opens a const store on them and compares its reads with the row.
 * Those bytes bypass the store's own writer, so reading is tested independently of writing. The
 * last test goes the other way and compares the bytes that a closed store leaves behind.
 */
#include "core/settings/IniStore.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace quillet {
namespace {

using testing::TempDir;

// Default means that the read returns whatever default the caller passed, which a single read
// cannot show.
enum class Flag { False, True, Default };

// One value as the file holds it, and what each kind of read makes of it. An integer
// column of nullopt means the read falls back to its default, as does Flag::Default.
struct ValueCase {
    std::string raw;
    // The text once outer blanks and one matching pair of quotes are gone. Blanks inside the
    // quotes stay, and so does a quote without its match.
    std::string text;
    std::optional<std::int32_t> integer;
    Flag flag;
};

class ValueForms : public ::testing::TestWithParam<ValueCase> {
protected:
    TempDir dir;
};

TEST_P(ValueForms, ReadAsTextIntegerAndFlag) {
    const auto& c = GetParam();
    const std::string path = dir.file("quillet.ini");
    // The key sits in a complete CRLF line, so an empty raw value still gives an entry, and its
    // text reads as empty instead of as the default.
    testing::writeBytes(path, "[MsgBox]\r\nKey=" + c.raw + "\r\n");
    const IniStore store(path);

    EXPECT_EQ(store.readString("MsgBox", "Key", "default"), c.text);
    // 4711 stands nowhere in the table, so a fallback cannot be mistaken for a number parsed from
    // the file.
    EXPECT_EQ(store.readInteger("MsgBox", "Key", 4711), c.integer.value_or(4711));
    // Opposite defaults tell the three outcomes apart: 1 gives true twice, 0 gives false twice,
    // and yes gives false and then true.
    const bool falseDefault = store.readBool("MsgBox", "Key", false);
    const bool trueDefault = store.readBool("MsgBox", "Key", true);
    switch (c.flag) {
    case Flag::False:
        EXPECT_FALSE(falseDefault);
        EXPECT_FALSE(trueDefault);
        break;
    case Flag::True:
        EXPECT_TRUE(falseDefault);
        EXPECT_TRUE(trueDefault);
        break;
    case Flag::Default:
        EXPECT_FALSE(falseDefault);
        EXPECT_TRUE(trueDefault);
        break;
    }
}

// The flag follows the integer: zero is false, other numbers are true, and whatever is no integer
// falls back. Hexadecimal takes up to eight digits as a bit pattern, so $FFFFFFFF is -1 and
// 0xFFFFFFFE is -2. The count of digits matters there, not the value: 0x000000010 has nine and
// falls back, though it would amount to 16. Decimal allows a long run of leading zeros and is
// bounded by its value instead, and a sign goes with decimal alone.
const ValueCase kValueCases[] = {
    // decimal
    {"0", "0", 0, Flag::False},
    {"1", "1", 1, Flag::True},
    {"2", "2", 2, Flag::True},
    {"42", "42", 42, Flag::True},
    {"+42", "+42", 42, Flag::True},
    {"-42", "-42", -42, Flag::True},
    {"-0", "-0", 0, Flag::False},
    {"007", "007", 7, Flag::True},
    {"0000000000000000000000000012", "0000000000000000000000000012", 12, Flag::True},
    {"2147483647", "2147483647", INT32_MAX, Flag::True},
    {"-2147483648", "-2147483648", INT32_MIN, Flag::True},
    {"2147483648", "2147483648", std::nullopt, Flag::Default},
    {"-2147483649", "-2147483649", std::nullopt, Flag::Default},
    {"99999999999999999999999", "99999999999999999999999", std::nullopt, Flag::Default},
    // hexadecimal, as a 32-bit pattern
    {"$10", "$10", 16, Flag::True},
    {"$2000", "$2000", 8192, Flag::True},
    {"$ff", "$ff", 255, Flag::True},
    {"$aBcD", "$aBcD", 0xabcd, Flag::True},
    {"$0", "$0", 0, Flag::False},
    {"$00000010", "$00000010", 16, Flag::True},
    {"$FFFFFFFF", "$FFFFFFFF", -1, Flag::True},
    {"$80000000", "$80000000", INT32_MIN, Flag::True},
    {"$7fffffff", "$7fffffff", INT32_MAX, Flag::True},
    {"x1A", "x1A", 26, Flag::True},
    {"X1a", "X1a", 26, Flag::True},
    {"0x1A", "0x1A", 26, Flag::True},
    {"0X1a", "0X1a", 26, Flag::True},
    {"0xFFFFFFFE", "0xFFFFFFFE", -2, Flag::True},
    {"$100000000", "$100000000", std::nullopt, Flag::Default},
    {"0x000000010", "0x000000010", std::nullopt, Flag::Default},
    {"$", "$", std::nullopt, Flag::Default},
    {"x", "x", std::nullopt, Flag::Default},
    {"0x", "0x", std::nullopt, Flag::Default},
    {"$1g", "$1g", std::nullopt, Flag::Default},
    {"-$10", "-$10", std::nullopt, Flag::Default},
    {"+0x10", "+0x10", std::nullopt, Flag::Default},
    {"$-1", "$-1", std::nullopt, Flag::Default},
    {"00x1", "00x1", std::nullopt, Flag::Default},
    {"$$1", "$$1", std::nullopt, Flag::Default},
    // not numbers at all
    {"", "", std::nullopt, Flag::Default},
    {"true", "true", std::nullopt, Flag::Default},
    {"TRUE", "TRUE", std::nullopt, Flag::Default},
    {"yes", "yes", std::nullopt, Flag::Default},
    {"12a", "12a", std::nullopt, Flag::Default},
    {"1.5", "1.5", std::nullopt, Flag::Default},
    {"1e3", "1e3", std::nullopt, Flag::Default},
    {"+", "+", std::nullopt, Flag::Default},
    {"-", "-", std::nullopt, Flag::Default},
    {"--1", "--1", std::nullopt, Flag::Default},
    {"+-1", "+-1", std::nullopt, Flag::Default},
    {"1 2", "1 2", std::nullopt, Flag::Default},
    // blanks and quotes around the value
    {"  12\t ", "12", 12, Flag::True},
    {"\t0", "0", 0, Flag::False},
    {"\"12\"", "12", 12, Flag::True},
    {"'$1F'", "$1F", 31, Flag::True},
    {"\" 12\"", " 12", std::nullopt, Flag::Default},
    {" ' x ' ", " x ", std::nullopt, Flag::Default},
    {"\"12'", "\"12'", std::nullopt, Flag::Default},
    {"\"", "\"", std::nullopt, Flag::Default},
    {"\"\"", "", std::nullopt, Flag::Default},
    {"''", "", std::nullopt, Flag::Default},
    {"\"\"\"\"", "\"\"", std::nullopt, Flag::Default},
    {"'\"a\"'", "\"a\"", std::nullopt, Flag::Default},
    // text
    {"10.0.0.1", "10.0.0.1", std::nullopt, Flag::Default},
    {"a=b=c", "a=b=c", std::nullopt, Flag::Default},
    {"[Hosts]", "[Hosts]", std::nullopt, Flag::Default},
    {"; not a comment here", "; not a comment here", std::nullopt, Flag::Default},
    {"\xe4\xf6\xfc \xc3\xa4", "\xe4\xf6\xfc \xc3\xa4", std::nullopt, Flag::Default},
};

INSTANTIATE_TEST_SUITE_P(Table, ValueForms, ::testing::ValuesIn(kValueCases));

TEST(IntegerForms, WrittenInDecimal) {
    TempDir dir;
    const std::string path = dir.file("quillet.ini");
    {
        IniStore store(path);
        store.writeInteger("S", "Min", INT32_MIN);
        store.writeInteger("S", "Max", INT32_MAX);
        store.writeInteger("S", "Zero", 0);
        store.writeBool("S", "On", true);
        store.writeBool("S", "Off", false);
        // Closing commits the writes; the comparison below needs them in the file.
        store.close();
    }
    // Entries stand in the order of the calls, and flags are stored as 1 and 0, which the table
    // above reads back as true and false.
    EXPECT_EQ(testing::readBytes(path),
              "[S]\r\nMin=-2147483648\r\nMax=2147483647\r\nZero=0\r\nOn=1\r\nOff=0\r\n");
}

} // namespace
} // namespace quillet
