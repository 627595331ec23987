/*
 * Checks how edits made through a store change the bytes of its file, when they reach it and how a
 * failure is reported. The shared fixture owns a temporary folder and can run one store from open
 * to close over given contents. A table of cases uses it to pin the layout rules, while separate
 * tests cover refused names, commits, dropped stores and unusual folder names. A derived fixture
 * handles targets that cannot be written and checks the error text. Edits stay in the store until
 * a flush or close, so the tests read the file only after one of these, or to show that nothing
 * has changed yet.
 */
#include "core/settings/IniStore.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace quillet {
namespace {

using testing::readBytes;
using testing::writeBytes;

class IniWrite : public ::testing::Test {
protected:
    // Runs one store from open to close on a file that holds `before`, or on no file.
    std::string edit(const std::optional<std::string>& before,
                     const std::function<void(IniStore&)>& change) {
        // Without a value the file does not exist at all, which is a different start from an empty
        // file.
        if (before) {
            writeBytes(path, *before);
        }
        IniStore store(path);
        change(store);
        store.close();
        return readBytes(path);
    }

    testing::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string path = dir.file("quillet.ini");
};

struct WriteCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::optional<std::string> before;
    std::function<void(IniStore&)> change;
    std::string after;
};

// The base fixture is a plain Test, so the parameter comes in through the interface class;
// TestWithParam would bring in a second Test base.
class WriteRule : public IniWrite, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRule, ChangesTheFileAsDescribed) {
    EXPECT_EQ(edit(GetParam().before, GetParam().change), GetParam().after);
}

// Names match without regard to case. A replaced entry takes the key as the caller spells it,
// while the section header keeps its spelling: writing X in section a turns x=1 under [A] into X=9
// under the same [A]. Replacing touches the first match only, but erasing removes every section of
// the name. A new entry goes after the last line of its section that is not blank. A commit that
// changes something ends all lines with CRLF, whereas an erase that finds nothing leaves even lone
// LFs as they were.
const WriteCase kWriteCases[] = {
    {"CreatesMissingFile", std::nullopt, [](IniStore& s) { s.writeString("DUN", "Gateway", "gw"); },
     "[DUN]\r\nGateway=gw\r\n"},
    {"EmptyValue", std::nullopt, [](IniStore& s) { s.writeString("DUN", "Gateway", ""); },
     "[DUN]\r\nGateway=\r\n"},
    {"ReplacesFirstEntryInPlace", "[A]\r\nx=1\r\ny=2\r\nx=3\r\n",
     [](IniStore& s) { s.writeString("a", "X", "9"); }, "[A]\r\nX=9\r\ny=2\r\nx=3\r\n"},
    {"ReplacesInFirstSectionOfTheName", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n",
     [](IniStore& s) { s.writeString("A", "x", "9"); }, "[A]\r\nx=9\r\n[A]\r\nx=2\r\n"},
    {"AppendsAtEndOfSection", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
     [](IniStore& s) { s.writeString("A", "z", "3"); }, "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"},
    {"AppendsAheadOfBlankLines", "[A]\r\nx=1\r\n; note\r\n\r\n\r\n[B]\r\n",
     [](IniStore& s) { s.writeString("A", "z", "3"); },
     "[A]\r\nx=1\r\n; note\r\nz=3\r\n\r\n\r\n[B]\r\n"},
    {"AppendsMissingSectionAtEndOfFile", "[A]\r\nx=1",
     [](IniStore& s) { s.writeString("B", "k", "v"); }, "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
    {"WritesLinesEndedByCrLf", "[A]\nx=1\n\n[B]\ry=2\r",
     [](IniStore& s) { s.writeString("B", "y", "3"); }, "[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n"},
    {"KeepsLinesItDoesNotUnderstand", "junk ahead\r\n[A]\r\n;comment\r\nloose\r\n=x\r\n",
     [](IniStore& s) { s.writeString("A", "k", "v"); },
     "junk ahead\r\n[A]\r\n;comment\r\nloose\r\n=x\r\nk=v\r\n"},
    {"ValueKeepsBlanksQuotesAndEquals", std::nullopt,
     [](IniStore& s) { s.writeString("A", "k", " \"a=b\" "); }, "[A]\r\nk= \"a=b\" \r\n"},
    {"ValueEndsAtLineBreak", std::nullopt,
     [](IniStore& s) { s.writeString("A", "k", "one\r\n[Hosts]\r\n0=evil"); }, "[A]\r\nk=one\r\n"},
    {"ValueEndsAtLoneLf", std::nullopt, [](IniStore& s) { s.writeString("A", "k", "one\ntwo"); },
     "[A]\r\nk=one\r\n"},
    {"ErasesSectionWithItsEntries", "[A]\r\nx=1\r\n[Hosts]\r\n0=a\r\n;c\r\n\r\n[B]\r\ny=2\r\n",
     [](IniStore& s) { s.eraseSection("hosts"); }, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"ErasesEverySectionOfTheName", "[Hosts]\r\n0=a\r\n[B]\r\n[HOSTS]\r\n0=b\r\n",
     [](IniStore& s) { s.eraseSection("Hosts"); }, "[B]\r\n"},
    {"EraseThenWriteMovesSectionToTheEnd",
     "[Hosts]\r\n0=old\r\n1=older\r\n[DUN]\r\nGateway=g\r\n[Hosts]\r\n5=stale\r\n",
     [](IniStore& s) {
         // The erase takes both Hosts sections, so the write finds none and starts a new one at
         // the end, behind DUN.
         s.eraseSection("Hosts");
         s.writeString("Hosts", "0", "new");
     },
     "[DUN]\r\nGateway=g\r\n[Hosts]\r\n0=new\r\n"},
    {"EraseOfMissingSectionChangesNothing", "[A]\nx=1\n",
     [](IniStore& s) { s.eraseSection("Hosts"); }, "[A]\nx=1\n"},
    {"ReadSeesEarlierWrite", std::nullopt,
     [](IniStore& s) {
         s.writeInteger("A", "n", 5);
         // The read must see the pending 5 for the file to end with 6; from the file alone it
         // would get the default 0 and write 1.
         s.writeInteger("A", "n", s.readInteger("A", "n", 0) + 1);
     },
     "[A]\r\nn=6\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rules, WriteRule, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The write itself throws, before any commit. Such names would change meaning in the file: the key
// k=1 with the value v gives the line k=1=v, which splits at the first equals sign into k and 1=v.
TEST_F(IniWrite, NamesThatCouldNotReadBackAreRefused) {
    IniStore store(path);
    EXPECT_THROW(store.writeString("A]", "k", "v"), std::invalid_argument);
    EXPECT_THROW(store.writeString("A", "k=1", "v"), std::invalid_argument);
    EXPECT_THROW(store.writeString("A", ";k", "v"), std::invalid_argument);
    EXPECT_THROW(store.writeString("A", " k", "v"), std::invalid_argument);
    EXPECT_THROW(store.writeString("A", "", "v"), std::invalid_argument);
}

// Both kinds of edit are left pending, and the file is compared while the store is alive and again
// after its destructor has run, so neither moment may commit.
TEST_F(IniWrite, NothingReachesTheFileUntilCommitAndADroppedStoreLeavesItAlone) {
    writeBytes(path, "[A]\r\nx=1\r\n");
    {
        IniStore store(path);
        store.writeString("A", "x", "2");
        store.eraseSection("A");
        EXPECT_EQ(readBytes(path), "[A]\r\nx=1\r\n");
    }
    EXPECT_EQ(readBytes(path), "[A]\r\nx=1\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"}) << "no temporary file left";
}

TEST_F(IniWrite, FlushCommitsAndTheStoreGoesOn) {
    IniStore store(path);
    store.writeString("A", "x", "1");
    store.flush();
    EXPECT_EQ(readBytes(path), "[A]\r\nx=1\r\n");
    // A write after the flush extends what was flushed, so the final file holds both entries and
    // not just the later one.
    store.writeString("A", "y", "2");
    store.close();
    EXPECT_EQ(readBytes(path), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"});
}

// The folder name mixes UTF-8 sequences of two, three and four bytes, so a conversion that handles
// only part of Unicode would miss the folder.
TEST_F(IniWrite, WorksInAFolderWithAnyCharactersInItsName) {
    const std::string folder =
        dir.file("Qu\xC3\xAFllet \xCE\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xAE");
    ASSERT_TRUE(std::filesystem::create_directory(testing::nativePath(folder)));
    const std::string target = testing::programPath(testing::nativePath(folder) / "quillet.ini");
    IniStore store(target);
    store.writeString("DUN", "Gateway", "10.0.0.1");
    store.close();
    EXPECT_EQ(readBytes(target), "[DUN]\r\nGateway=10.0.0.1\r\n");
    // A second store reads the entry from disk, which shows that opening for reading copes with
    // the name as well as writing does.
    EXPECT_EQ(IniStore(target).readString("DUN", "Gateway", ""), "10.0.0.1");
}

// A write that cannot be carried out: the error names the file, and the file stays.
class WriteRefused : public IniWrite {
protected:
    // The error may come from the change or from the close, so both stand inside the try. Only
    // runtime_error is caught here; the invalid_argument of a refused name is a logic_error and
    // would pass through. The target must be a full path, since the message is compared with it
    // literally.
    void expectRefused(const std::string& target, const std::function<void(IniStore&)>& change) {
        IniStore store(target);
        try {
            change(store);
            store.close();
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + target);
        }
    }
};

// A plain file takes the place of the parent folder, so no path below it can be opened or created.
// The second change starts with an erase that has nothing to remove, to show that the write after
// it still reports the error.
TEST_F(WriteRefused, WhenTheFolderIsAFile) {
    writeBytes(dir.file("folder"), "not a folder");
    const std::string target = dir.file("folder/quillet.ini");
    expectRefused(target, [](IniStore& s) { s.writeString("DUN", "Gateway", "x"); });
    expectRefused(target, [](IniStore& s) {
        s.eraseSection("Hosts");
        s.writeString("Hosts", "0", "x");
    });
    EXPECT_EQ(readBytes(dir.file("folder")), "not a folder");
}

TEST_F(WriteRefused, WhenTheFileIsAFolder) {
    ASSERT_TRUE(std::filesystem::create_directory(testing::nativePath(path)));
    // The path exists but is a directory, so the failure concerns the target itself and not its
    // parent.
    expectRefused(path, [](IniStore& s) { s.writeInteger("MsgBox", "Top", 1); });
    EXPECT_TRUE(std::filesystem::is_directory(testing::nativePath(path)));
}

// The erase finds no section and raises nothing. The write after it throws at once, without a
// flush or close.
TEST_F(WriteRefused, AtTheFirstEraseThatChangesSomething) {
    writeBytes(dir.file("folder"), "");
    const std::string target = dir.file("folder/quillet.ini");
    IniStore store(target);
    EXPECT_NO_THROW(store.eraseSection("Hosts")) << "nothing to erase, nothing to write";
    EXPECT_THROW(store.writeString("Hosts", "0", "a"), std::runtime_error);
}

TEST_F(WriteRefused, NamesTheFullPathAlsoForARelativeOne) {
    writeBytes(dir.file("folder"), "");
    const auto cwd = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is changed only around the store
    // and put back before the check.
    std::filesystem::current_path(testing::nativePath(dir.path()));
    std::string message;
    try {
        IniStore store("folder/quillet.ini");
        store.writeString("DUN", "Gateway", "x");
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    std::filesystem::current_path(cwd);
    // The store was given a relative path, yet the message must hold the absolute one, built here
    // from the temporary folder.
    EXPECT_EQ(message, "Unable to write to " + dir.file("folder/quillet.ini"));
}

} // namespace
} // namespace quillet
