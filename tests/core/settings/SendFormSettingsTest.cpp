/*
 * Checks how the send form's place, port, sort flags and lists travel between a form and the
 * settings file. Load tests write exact bytes and look at a fresh form; save tests fill a form and
 * compare the bytes of the file. Round trips join both directions and show which items come back
 * unchanged and which are trimmed or dropped. The place has two orders here: setBounds takes top,
 * left, height, width, while OuterPlace holds left, top, width, height.
 */
#include "core/settings/SendFormSettings.h"

#include "tests/core/settings/FakeSendForm.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::FakeSendForm;
using testing::readBytes;
using testing::writeBytes;
using Items = std::vector<std::string>;

class SendFormSettings : public ::testing::Test {
protected:
    // A new form for each load, so nothing from an earlier one can hide a value that was not read.
    FakeSendForm loaded() {
        FakeSendForm form;
        form.load(path);
        return form;
    }
    FakeSendForm loadedFrom(const std::string& bytes) {
        writeBytes(path, bytes);
        return loaded();
    }
    void fill(TextList& list, const Items& items) {
        for (const auto& item : items) {
            list.addLoaded(item);
        }
    }

    testing::TempDir dir;
    std::string path = dir.file("quillet.ini");
};

TEST_F(SendFormSettings, WithoutAFileLoadsDefaultsAndCreatesNothing) {
    const FakeSendForm form = loaded();
    EXPECT_EQ(form.place, (OuterPlace{100, 100, 400, 300}));
    EXPECT_EQ(form.clientPort, 8202);
    EXPECT_EQ(form.serverPort, 8202);
    EXPECT_FALSE(form.hosts.sorted());
    EXPECT_FALSE(form.messages.sorted());
    EXPECT_EQ(form.hosts.count() + form.messages.count(), 0u);
    EXPECT_FALSE(testing::exists(path));
}

// Four different numbers expose any swapped pair. The file has a single port entry, and $10 gives
// 16 for both client and server.
TEST_F(SendFormSettings, LoadAppliesEachValueAndGivesTheServerTheClientsPort) {
    const FakeSendForm form = loadedFrom("[MsgBox]\r\nWidth=4\r\nHeight=3\r\nLeft=2\r\nTop=1\r\n"
                                         "Port=$10\r\n");
    EXPECT_EQ(form.place, (OuterPlace{2, 1, 4, 3}));
    EXPECT_EQ(form.clientPort, 16);
    EXPECT_EQ(form.serverPort, 16);
}

// MsgBox stands behind the lists in this file, yet its flags must already hold when the items
// arrive. From c, b, a, B the sorted list becomes a, b, B, c, with b ahead of B because it came
// first.
TEST_F(SendFormSettings, SortFlagsComeBeforeItems) {
    const FakeSendForm form = loadedFrom("[Hosts]\r\n0=c\r\n1=b\r\n2=a\r\n3=B\r\n"
                                         "[Messages]\r\n0=z\r\n1=y\r\n"
                                         "[MsgBox]\r\nHSort=1\r\nMSort=0\r\n");
    EXPECT_TRUE(form.hosts.sorted());
    // Items equal to the collation keep the file's order, as if each had been added in turn.
    EXPECT_EQ(form.hosts.items(), (Items{"a", "b", "B", "c"}));
    EXPECT_FALSE(form.messages.sorted());
    EXPECT_EQ(form.messages.items(), (Items{"z", "y"}));
}

TEST_F(SendFormSettings, SaveWritesEverythingInOrderIntoANewFile) {
    FakeSendForm form;
    form.setBounds(10, -20, 300, 400);
    form.clientPort = 8202;
    form.hosts.setSorted(true);
    form.hosts.add("beta");
    // Added second but saved first, since the host list is sorted; the unsorted messages keep the
    // order in which they were added.
    form.hosts.add("alpha");
    form.messages.add("hello=world");
    form.messages.add("bye");
    form.save(path);
    EXPECT_EQ(readBytes(path), "[MsgBox]\r\nTop=10\r\nLeft=-20\r\nHeight=300\r\nWidth=400\r\n"
                               "HSort=1\r\nMSort=0\r\nPort=8202\r\n"
                               "[Hosts]\r\n0=alpha\r\n1=beta\r\n"
                               "[Messages]\r\n0=hello=world\r\n1=bye\r\n");
    EXPECT_EQ(dir.names(), Items{"quillet.ini"});
}

// Port and Top are replaced where they stand, and the missing entries follow Extra. Both old list
// sections are erased whole, including the entry with the key x. Hosts is then written anew at the
// end, while the empty message list gets no section.
TEST_F(SendFormSettings, SaveKeepsOtherSectionsAndPutsListsLast) {
    writeBytes(path, "[Messages]\r\n0=old message\r\n"
                     "[Hosts]\r\nx=old host\r\n"
                     "[MsgBox]\r\nPort=1\r\nTop=2\r\nExtra=kept\r\n"
                     "[DUN]\r\nGateway=gw\r\n");
    FakeSendForm form;
    form.setBounds(1, 2, 3, 4);
    form.clientPort = 5;
    form.hosts.add("h");
    form.save(path);
    EXPECT_EQ(readBytes(path), "[MsgBox]\r\nPort=5\r\nTop=1\r\nExtra=kept\r\n"
                               "Left=2\r\nHeight=3\r\nWidth=4\r\nHSort=0\r\nMSort=0\r\n"
                               "[DUN]\r\nGateway=gw\r\n"
                               "[Hosts]\r\n0=h\r\n");
}

TEST_F(SendFormSettings, RoundTripKeepsEverythingItWrites) {
    FakeSendForm saved;
    // The limits of a 32-bit int are used as sizes. The lowest is written as a subtraction because
    // 2147483648 does not fit an int.
    saved.setBounds(-32000, -1, 2147483647, -2147483647 - 1);
    saved.clientPort = -5;
    saved.messages.setSorted(true);
    const std::string longItem(2047, 'L');
    // 4098 bytes, just past 4096, so a fixed read buffer of that size would cut off the end.
    const std::string longerItem = std::string(4095, 'M') + "end";
    fill(saved.hosts, {"10.0.0.2", "Host", "host", "a=b=c", "\xe4\xf6\xfc", longItem});
    // Texts that look like a header or a comment survive because each is written behind a key and
    // an equals sign.
    fill(saved.messages, {"x y", "[Hosts]", ";not a comment", longerItem});
    saved.save(path);

    const FakeSendForm back = loaded();
    // The same numbers as above in the other order: left -1 comes before top -32000, and width
    // before height.
    EXPECT_EQ(back.place, (OuterPlace{-1, -32000, -2147483647 - 1, 2147483647}));
    EXPECT_EQ(back.clientPort, -5);
    EXPECT_FALSE(back.hosts.sorted());
    EXPECT_TRUE(back.messages.sorted());
    EXPECT_EQ(back.hosts.items(), saved.hosts.items());
    EXPECT_EQ(back.messages.items(), saved.messages.items());
}

// Top=high is no number and gives the default 100, $2000 gives 8192, and a sort flag of 2 counts
// as true while the word True falls back to false. List keys need not be numbers. The blank entry
// is skipped, the second b adds nothing, and the remaining three are sorted. Saving then writes
// plain decimals and renumbers the items from 0.
TEST_F(SendFormSettings, HandEditedValuesReadAndAreWrittenBackCleanly) {
    FakeSendForm form = loadedFrom("[MsgBox]\r\nTop=high\r\nPort=$2000\r\nHSort=2\r\n"
                                   "MSort=True\r\n"
                                   "[Hosts]\r\nb=  spaced  \r\nzz=\"quoted\"\r\n3=   \r\n"
                                   "1=a=b\r\nb=dup\r\n");
    EXPECT_EQ(form.top(), 100);
    EXPECT_EQ(form.clientPort, 8192);
    EXPECT_TRUE(form.hosts.sorted());
    EXPECT_FALSE(form.messages.sorted());
    EXPECT_EQ(form.hosts.items(), (Items{"a=b", "quoted", "spaced"}));

    form.save(path);
    EXPECT_EQ(readBytes(path), "[MsgBox]\r\nTop=100\r\nPort=8192\r\nHSort=1\r\nMSort=0\r\n"
                               "Left=100\r\nHeight=300\r\nWidth=400\r\n"
                               "[Hosts]\r\n0=a=b\r\n1=quoted\r\n2=spaced\r\n");
}

// Items are written as they are, and the loss happens on reading: blanks and quotes around a value
// go, and a blank item disappears. Four items come back as three, and the two that have become
// equal both stay.
TEST_F(SendFormSettings, ItemsWithBlanksComeBackTrimmedAndBlankItemsGo) {
    FakeSendForm form;
    form.hosts.add("alpha");
    form.hosts.add(" alpha");
    form.hosts.add("   ");
    form.hosts.add("'x'");
    form.save(path);
    EXPECT_EQ(loaded().hosts.items(), (Items{"alpha", "alpha", "x"}));
}

TEST_F(SendFormSettings, EmptiedListLeavesNoSection) {
    writeBytes(path, "[Hosts]\r\n0=a\r\n[Messages]\r\n0=m\r\n");
    FakeSendForm form = loaded();
    form.hosts.remove("a");
    form.save(path);
    const std::string bytes = readBytes(path);
    // The old section must go even though there is nothing to write in its place; otherwise the
    // removed host would return at the next load.
    EXPECT_EQ(bytes.find("[Hosts]"), std::string::npos);
    EXPECT_NE(bytes.find("[Messages]\r\n0=m\r\n"), std::string::npos);
}

TEST_F(SendFormSettings, SavingTwiceGivesTheSameFile) {
    FakeSendForm form;
    form.setBounds(1, 2, 3, 4);
    form.hosts.add("h");
    form.messages.add("m");
    form.save(path);
    const std::string first = readBytes(path);
    // This save meets a file that already has every entry, unlike the first, which created it. The
    // sections must not move or pile up.
    form.save(path);
    EXPECT_EQ(readBytes(path), first);
}

TEST_F(SendFormSettings, LargestListsReadBackWhole) {
    FakeSendForm saved;
    for (int i = 0; i < 3498; ++i) {
        // The index makes each item distinct, and the filler brings it to exactly 2047 bytes: item
        // 0 is 0/ and 2045 letters. Each list comes to about 7 MB.
        const std::string tag = std::to_string(i) + "/";
        saved.hosts.addLoaded(tag +
                              std::string(2047 - tag.size(), static_cast<char>('a' + i % 26)));
        saved.messages.addLoaded(tag + std::string(2047 - tag.size(), 'm'));
    }
    saved.save(path);
    const FakeSendForm back = loaded();
    // The counts are asserted first, so a shortened list stops the test before the long contents
    // are compared.
    ASSERT_EQ(back.hosts.count(), 3498u);
    ASSERT_EQ(back.messages.count(), 3498u);
    EXPECT_EQ(back.hosts.items(), saved.hosts.items());
    EXPECT_EQ(back.messages.items(), saved.messages.items());
}

} // namespace
} // namespace quillet
