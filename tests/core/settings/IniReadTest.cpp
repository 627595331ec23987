/*
 * Pins down how IniStore reads files that people have edited by hand, from odd spacing and
 * repeated keys to random bytes. The fixture writes the given bytes to a temporary file and opens
 * a fresh store on it, which the tests then query. A table of small files covers whole-section
 * reads; separate tests cover single keys, missing files and garbage. Reads that find nothing are
 * expected to give the caller's default or an empty list.
 */
#include "core/settings/IniStore.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using namespace std::string_literals;
using Values = std::vector<std::string>;

// Files as a user might have edited them by hand.
class HandEditedFile : public ::testing::Test {
protected:
    // Writes the bytes before opening the store on them. The reference is good only until the next
    // call, which replaces the store it refers to.
    const IniStore& file(const std::string& bytes) {
        testing::writeBytes(path, bytes);
        store.emplace(path);
        return *store;
    }
    Values list(const std::string& bytes, const char* section = "Hosts") {
        return file(bytes).readSectionValues(section);
    }

    testing::TempDir dir;
    std::string path = dir.file("quillet.ini");
    std::optional<IniStore> store;
};

struct ListCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // in the table.
    const char* name;
    std::string bytes;
    Values values;
};

// Takes the parameter interface alone, because HandEditedFile already brings in testing::Test.
class ListSection : public HandEditedFile, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListSection, ReadsValuesInOrderOfFirstKeys) {
    EXPECT_EQ(list(GetParam().bytes), GetParam().values);
}

// Values come in file order, whatever the key numbers: 2=c, 0=a, 1=b gives c, a, b. A key counts
// once, ignoring case and outer blanks, even if its first value is empty, so 0= followed by 0=x
// gives nothing. Only the first equals sign splits a line: 1==c gives "=c". Outer blanks go first,
// then the quotes, so blanks inside quotes stay. The s suffix on the binary case keeps the bytes
// after the zero byte, where a plain literal would be cut off.
const ListCase kListCases[] = {
    {"KeysOutOfOrder", "[Hosts]\r\n2=c\r\n0=a\r\n1=b\r\n", {"c", "a", "b"}},
    {"KeysWithGaps", "[Hosts]\r\n0=a\r\n7=b\r\n100=c\r\n", {"a", "b", "c"}},
    {"KeysThatAreNoNumbers", "[Hosts]\r\nfirst=a\r\nzz=b\r\n-1=c\r\n", {"a", "b", "c"}},
    {"RepeatedKeyKeepsFirstValue", "[Hosts]\r\n0=a\r\n1=b\r\n0=c\r\n", {"a", "b"}},
    {"RepeatedKeyInOtherCase", "[Hosts]\r\nk=a\r\nK=b\r\n", {"a"}},
    {"RepeatedKeyWithBlanks", "[Hosts]\r\nk=a\r\n k =b\r\n", {"a"}},
    {"EqualValuesUnderTwoKeys", "[Hosts]\r\n0=a\r\n1=a\r\n2=A\r\n", {"a", "a", "A"}},
    {"EmptyValuesAddNothing", "[Hosts]\r\n0=\r\n1=  \t\r\n2=\"\"\r\n3=''\r\n4=x\r\n", {"x"}},
    {"EmptyFirstValueHidesLaterOne", "[Hosts]\r\n0=\r\n0=x\r\n", {}},
    {"LineWithoutEqualsAddsNothing", "[Hosts]\r\nloose\r\n0=a\r\n", {"a"}},
    {"EqualsInsideValueKept", "[Hosts]\r\n0=a=b\r\n1==c\r\n", {"a=b", "=c"}},
    {"BlanksAndQuotesGo", "[Hosts]\r\n0=  a  \r\n1=\" b \"\r\n2='c'\r\n", {"a", " b ", "c"}},
    {"BlankLinesPassedOver", "[Hosts]\r\n\r\n0=a\r\n   \r\n\t\r\n1=b\r\n\r\n", {"a", "b"}},
    {"LfOnlyLines", "[Hosts]\n0=a\n1=b\n", {"a", "b"}},
    {"LoneCrLines", "[Hosts]\r0=a\r1=b\r", {"a", "b"}},
    {"MixedLineEnds", "[Hosts]\n0=a\r\n1=b\r2=c", {"a", "b", "c"}},
    {"NoFinalLineEnd", "[Hosts]\r\n0=a\r\n1=b", {"a", "b"}},
    {"SectionNameInOtherCase", "[hOsTs]\r\n0=a\r\n", {"a"}},
    {"SectionNameWithBlanks", "  [ Hosts ]  \r\n0=a\r\n", {"a"}},
    {"SectionLineWithTrailingText", "[Hosts] ; mine\r\n0=a\r\n", {"a"}},
    {"FirstSectionOfTheNameOnly", "[Hosts]\r\n0=a\r\n[DUN]\r\n[Hosts]\r\n0=b\r\n1=c\r\n", {"a"}},
    {"EndsAtNextSection", "[Hosts]\r\n0=a\r\n[Messages]\r\n0=b\r\n", {"a"}},
    {"CommentsCarryNothing", "[Hosts]\r\n; 0=x\r\n  ;1=y\r\n0=a\r\n", {"a"}},
    {"EmptyKeyCarriesNothing", "[Hosts]\r\n=x\r\n  =y\r\n0=a\r\n", {"a"}},
    {"LinesAheadOfFirstSection", "0=x\r\n[Hosts]\r\n0=a\r\n", {"a"}},
    {"BracketWithoutCloseIsNoSection", "[Hosts]\r\n0=a\r\n[Broken\r\n1=b\r\n", {"a", "b"}},
    {"KeyWithBlanksInside", "[Hosts]\r\nmy key=a\r\nMY KEY=b\r\n", {"a"}},
    {"BinaryBytesKept",
     "[Hosts]\r\n0=\x01\x7f\xff\r\n1=a\0b\r\n"s,
     {"\x01\x7f\xff", std::string("a\0b", 3)}},
    {"MissingSection", "[MsgBox]\r\nTop=1\r\n", {}},
    {"EmptyFile", "", {}},
};

INSTANTIATE_TEST_SUITE_P(HandEdited, ListSection, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandEditedFile, KeysReadFromFirstSectionAndFirstEntry) {
    const IniStore& s = file("; settings\r\n"
                             "Top=1\r\n"
                             "[msgbox]\r\n"
                             "TOP=2\r\n"
                             "top=3\r\n"
                             "   Left   =   4   \r\n"
                             "=5\r\n"
                             "[MsgBox]\r\n"
                             "Top=6\r\n"
                             "Width=7\r\n");
    // TOP=2 wins: Top=1 stands ahead of any section, top=3 repeats the key, and Top=6 is in a
    // second section of the same name.
    EXPECT_EQ(s.readInteger("MsgBox", "Top", 100), 2);
    EXPECT_EQ(s.readInteger("MSGBOX", "top", 100), 2);
    EXPECT_EQ(s.readInteger("MsgBox", "Left", 100), 4);
    EXPECT_EQ(s.readInteger("MsgBox", "Width", 400), 400) << "only the first MsgBox counts";
    // The line "=5" does not answer for an empty key.
    EXPECT_EQ(s.readString("MsgBox", "", "none"), "none");
}

TEST_F(HandEditedFile, CommentedKeyReadsAsDefault) {
    const IniStore& s = file("[MsgBox]\r\n;Top=5\r\n# Left=6\r\n");
    EXPECT_EQ(s.readInteger("MsgBox", "Top", 100), 100);
    EXPECT_EQ(s.readInteger("MsgBox", "# Left", 100), 6) << "only ';' starts a comment";
}

TEST_F(HandEditedFile, ValuesMayBeLong) {
    const std::string value(100000, 'v');
    EXPECT_EQ(file("[DUN]\r\nGateway=" + value + "\r\n").readString("DUN", "Gateway", ""), value);
}

TEST_F(HandEditedFile, MissingFileGivesDefaultsAndStaysMissing) {
    // Opens its own store, since file() would create the very file that has to be missing.
    const IniStore s(path);
    EXPECT_EQ(s.readString("DUN", "Gateway", "dflt"), "dflt");
    EXPECT_EQ(s.readInteger("MsgBox", "Top", 100), 100);
    EXPECT_TRUE(s.readSectionValues("Hosts").empty());
    EXPECT_FALSE(testing::exists(path));
}

TEST_F(HandEditedFile, FolderInPlaceOfFileGivesDefaults) {
    // The path exists but cannot be read as a file, which has to count the same as no settings.
    const std::string folder = dir.file("quillet.ini.d");
    ASSERT_TRUE(std::filesystem::create_directory(testing::nativePath(folder)));
    const IniStore s(folder);
    EXPECT_EQ(s.readInteger("MsgBox", "Top", 100), 100);
}

TEST_F(HandEditedFile, GarbageNeverCrashesAndReadsAsDefaultsOrBytes) {
    // The fixed seed makes a failing round repeatable with the same library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Mostly characters that matter to the format, so that sections, entries and quotes turn up
    // often.
    const std::string alphabet = "[]=;\"' \t\r\nHostsMsgBoxTop0$x-";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // From 0 to 1999 bytes, so an empty file is possible.
        const std::size_t size = random() % 2000;
        for (std::size_t i = 0; i < size; ++i) {
            // Odd rounds take any byte value, even rounds draw from the alphabet.
            bytes += round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
        }
        const IniStore& s = file(bytes);
        for (const auto& value : s.readSectionValues("Hosts")) {
            // Holds for any input, because empty values are dropped and both CR and LF end a line.
            EXPECT_FALSE(value.empty());
            EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos);
        }
        // The alphabet has no letter n in either case, so even rounds cannot spell this section
        // name.
        EXPECT_EQ(s.readString("NoSuchSection", "k", "dflt"), "dflt");
    }
}

} // namespace
} // namespace quillet
