/*
 * Checks TextList through its two ways in: add, which refuses empty and already known texts, and
 * addLoaded, which takes values as they come. A table of add and remove commands covers equality
 * and placement, and single tests cover sorting, long items and the item limit. The last tests
 * replace the collation to show that the list relies on it for both equality and order, and then
 * check the ASCII collation by itself.
 */
#include "core/lists/TextList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillet {
namespace {

using Items = std::vector<std::string>;

// Sorting is set before the items go in, so with sorted true each item is placed on arrival; with
// false the list keeps the order given. Going through addLoaded lets a test start with duplicates
// or empty items, which add would refuse.
TextList loaded(const Items& items, bool sorted = false) {
    TextList list;
    list.setSorted(sorted);
    for (const auto& item : items) {
        list.addLoaded(item);
    }
    return list;
}

enum class Command { Add, Remove };

struct CommandCase {
    const char* name;
    Items before;
    bool sorted;
    Command command;
    std::string text;
    // What the command must return: true just when the list was altered.
    bool changes;
    Items after;
};

class TextListCommand : public ::testing::TestWithParam<CommandCase> {};

// Compares both the returned flag and the whole list, so a command that reports no change but
// alters an item or the order still fails.
TEST_P(TextListCommand, ChangesTheListAsTheUserExpects) {
    const auto& c = GetParam();
    TextList list = loaded(c.before, c.sorted);
    const bool changed = c.command == Command::Add ? list.add(c.text) : list.remove(c.text);
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(list.items(), c.after);
}

// Equality ignores ASCII case but counts blanks, so "ALPHA" is known beside "alpha" while "alpha "
// is new. Adding keeps the text as typed: "B" goes between "a" and "c" as "B". Removing takes the
// first equal item alone, so removing "x" from x, y, X leaves y, X, and a mere prefix such as
// "alph" matches nothing.
const CommandCase kCommandCases[] = {
    {"AddEmptyDoesNothing", {"alpha"}, false, Command::Add, "", false, {"alpha"}},
    {"AddSameCaseIsKnown", {"alpha"}, false, Command::Add, "alpha", false, {"alpha"}},
    {"AddOtherCaseIsKnown", {"alpha"}, false, Command::Add, "ALPHA", false, {"alpha"}},
    {"AddMixedCaseIsKnown", {"alpha"}, false, Command::Add, "Alpha", false, {"alpha"}},
    {"AddLeadingBlankIsNew", {"alpha"}, false, Command::Add, " alpha", true, {"alpha", " alpha"}},
    {"AddTrailingBlankIsNew", {"alpha"}, false, Command::Add, "alpha ", true, {"alpha", "alpha "}},
    {"AddBlankOnlyIsNew", {"alpha"}, false, Command::Add, " ", true, {"alpha", " "}},
    {"AddUnsortedGoesToEnd", {"c", "a"}, false, Command::Add, "b", true, {"c", "a", "b"}},
    {"AddSortedGoesToItsPlace", {"a", "c"}, true, Command::Add, "B", true, {"a", "B", "c"}},
    {"AddSortedFirst", {"b", "c"}, true, Command::Add, "A", true, {"A", "b", "c"}},
    {"AddSortedLast", {"a", "b"}, true, Command::Add, "Z", true, {"a", "b", "Z"}},
    {"AddSortedIgnoresCase",
     {"apple", "cherry"},
     true,
     Command::Add,
     "Banana",
     true,
     {"apple", "Banana", "cherry"}},
    {"AddAddress", {"10.0.0.2"}, false, Command::Add, "10.0.0.10", true, {"10.0.0.2", "10.0.0.10"}},
    {"RemoveOtherCase", {"alpha", "beta"}, false, Command::Remove, "ALPHA", true, {"beta"}},
    {"RemoveNoMatch", {"alpha"}, false, Command::Remove, "alph", false, {"alpha"}},
    {"RemoveBlanksCount", {" alpha", "alpha"}, false, Command::Remove, "alpha", true, {" alpha"}},
    {"RemoveEmptyDoesNothing", {"alpha"}, false, Command::Remove, "", false, {"alpha"}},
    {"RemoveFirstOfEqualItemsOnly", {"x", "y", "X"}, false, Command::Remove, "x", true, {"y", "X"}},
    {"RemoveFromEmptyList", {}, false, Command::Remove, "x", false, {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, TextListCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty item is really in the list, as the count of 2 shows, yet neither find nor remove will
// match it.
TEST(TextList, EmptyTextIsFoundNowhereEvenWhenLoaded) {
    TextList list = loaded({"a", ""});
    EXPECT_FALSE(list.find(""));
    EXPECT_FALSE(list.remove(""));
    EXPECT_EQ(list.count(), 2u);
}

// Both "B" at 1 and "b" at 2 equal the text asked for; the lower index wins, even though the later
// item matches byte for byte.
TEST(TextList, FindGivesFirstEqualItem) {
    const TextList list = loaded({"a", "B", "b"});
    EXPECT_EQ(list.find("b"), 1u);
    EXPECT_FALSE(list.find("c"));
}

TEST(TextList, TurningSortOnSortsAtOnceAndOffKeepsOrder) {
    TextList list = loaded({"c", "a", "b"});
    list.setSorted(true);
    EXPECT_EQ(list.items(), (Items{"a", "b", "c"}));
    list.setSorted(false);
    EXPECT_EQ(list.items(), (Items{"a", "b", "c"}));
    // "0" would sort before "a", so its place at the end shows that new items are appended again
    // once sorting is off.
    list.add("0");
    EXPECT_EQ(list.items(), (Items{"a", "b", "c", "0"}));
}

// The sort must be stable: "b", "B", "b" are equal under the collation and keep their loaded order
// behind "a".
TEST(TextList, SortingKeepsTheOrderOfEqualItems) {
    TextList list = loaded({"b", "B", "a", "b"});
    list.setSorted(true);
    EXPECT_EQ(list.items(), (Items{"a", "b", "B", "b"}));
}

// Unlike add, loading keeps duplicates, so a stored list comes back with the same items.
TEST(TextList, LoadedValuesAreNotCheckedForEquality) {
    const TextList list = loaded({"host", "HOST", "host"});
    EXPECT_EQ(list.items(), (Items{"host", "HOST", "host"}));
}

// The loaded "b" finds its equal "B" already there and goes behind it, giving a, B, b, c.
TEST(TextList, LoadedValuesGoToSortedPlaceAfterEqualItems) {
    const TextList list = loaded({"c", "B", "a", "b"}, true);
    EXPECT_EQ(list.items(), (Items{"a", "B", "b", "c"}));
}

TEST(TextList, LongItemsWorkInEveryCommandAndStayWhole) {
    const std::string item4095(4095, 'h');
    const std::string longer = std::string(10000, 'm') + "end";
    TextList list;
    ASSERT_TRUE(list.add(item4095));
    // 4095 capital letters equal the stored small ones, so the comparison must cover a text of
    // this length and not treat it as new.
    EXPECT_FALSE(list.add(std::string(4095, 'H')));
    ASSERT_TRUE(list.add(longer));
    // The closing "end" would be missing if the item had been cut anywhere.
    EXPECT_EQ(list.at(1), longer);
    list.setSorted(true);
    EXPECT_EQ(list.items(), (Items{item4095, longer}));
    EXPECT_TRUE(list.remove(std::string(4095, 'H')));
    EXPECT_EQ(list.items(), (Items{longer}));
}

// The parameter is the sorted flag, since inserting in place and appending must both respect the
// limit.
class FullList : public ::testing::TestWithParam<bool> {};

TEST_P(FullList, RefusesAnotherItemAndStaysAsItWas) {
    // The second argument is the limit, here two items.
    TextList list(AsciiCaseCollation::shared(), 2);
    list.setSorted(GetParam());
    ASSERT_TRUE(list.add("b"));
    // One item is added and one loaded, so both ways in count towards the limit.
    list.addLoaded("c");
    const Items before = list.items();
    EXPECT_THROW(
        {
            try {
                // In a sorted list "a" would go to the front. The comparison with before then
                // shows that the refused insert moved nothing.
                list.add("a");
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Unable to insert a line");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception; the
                // inner catch is there to check its message.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(list.addLoaded("a"), std::runtime_error);
    EXPECT_EQ(list.items(), before);
    // "B" equals the stored "b", so the answer must be false and not an exception: the check for a
    // known text has to come before the check for room.
    EXPECT_FALSE(list.add("B")) << "a known text is still no error";
    // Removing one item frees its place, and the add that was refused above now succeeds.
    EXPECT_TRUE(list.remove("b"));
    EXPECT_TRUE(list.add("a"));
}

INSTANTIATE_TEST_SUITE_P(SortedAndUnsorted, FullList, ::testing::Bool());

// Stands in for the window's locale rules: the list must ask its collation, not compare bytes.
class DigitsLastCollation final : public TextCollation {
public:
    // Adds one pair to the ASCII rules, "ae" and the single byte E4. They differ in length as well
    // as in bytes, so no byte comparison could find them equal.
    bool equal(std::string_view a, std::string_view b) const override {
        return AsciiCaseCollation().equal(a, b) || (a == "ae" && b == "\xe4") ||
               (a == "\xe4" && b == "ae");
    }
    bool less(std::string_view a, std::string_view b) const override {
        // The test for empty comes first because reading a[0] of an empty view is not allowed.
        const bool digitA = !a.empty() && a[0] >= '0' && a[0] <= '9';
        const bool digitB = !b.empty() && b[0] >= '0' && b[0] <= '9';
        if (digitA != digitB) {
            // Exactly one text begins with a digit here, so a comes first just when b is that one:
            // "zeta" is less than "1host", but not the other way round.
            return digitB;
        }
        return AsciiCaseCollation().less(a, b);
    }
};

TEST(TextList, UsesTheCollationItIsGiven) {
    TextList list(std::make_shared<DigitsLastCollation>());
    list.add("1host");
    list.add("zeta");
    list.add("ae");
    // Refused because the collation equates it with the "ae" already in the list.
    EXPECT_FALSE(list.add("\xe4"));
    list.setSorted(true);
    // Byte order would put "1host" first; the given collation puts it last.
    EXPECT_EQ(list.items(), (Items{"ae", "zeta", "1host"}));
    // Removes "ae", the item that the collation calls equal.
    EXPECT_TRUE(list.remove("\xe4"));
    EXPECT_EQ(list.items(), (Items{"zeta", "1host"}));
}

// Bytes above 127 are not folded, so C4 and E4 stay different. They compare as unsigned: E4 is 228
// and follows "Z", where a signed char would be negative and come first. A text sorts before its
// own extension, so "a" precedes "a ". '_' is 95, below 'a' at 97 but above 'A' at 65, so "_"
// before "A" holds because letters are compared in lower case.
TEST(AsciiCaseCollation, FoldsOnlyAsciiLettersAndOrdersBytesUnsigned) {
    const AsciiCaseCollation collation;
    EXPECT_TRUE(collation.equal("Host-1", "hOST-1"));
    EXPECT_FALSE(collation.equal("\xc4", "\xe4"));
    EXPECT_FALSE(collation.equal("a", "a "));
    EXPECT_TRUE(collation.less("a", "a "));
    EXPECT_TRUE(collation.less("Z", "\xe4"));
    EXPECT_TRUE(collation.less("_", "A")) << "'_' sits between upper and lower case letters";
}

} // namespace
} // namespace quillet
