/*
 * Saves and loads the gateway address in a temporary folder and, where layout matters, compares
 * the whole file byte for byte. A test starts without a file unless it writes one itself.
 */
#include "core/settings/GatewaySettings.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

using testing::readBytes;
using testing::writeBytes;

class GatewaySettings : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Uses dir, so it has to be declared after it.
    std::string path = dir.file("quillet.ini");
};

TEST_F(GatewaySettings, MissingFileGivesEmptyAddressAndCreatesNothing) {
    EXPECT_EQ(loadGatewayHost(path), "");
    EXPECT_FALSE(testing::exists(path));
}

TEST_F(GatewaySettings, SaveIntoNoFileWritesDunAlone) {
    saveGatewayHost(path, "gateway.lan");
    EXPECT_EQ(readBytes(path), "[DUN]\r\nGateway=gateway.lan\r\n");
    EXPECT_EQ(loadGatewayHost(path), "gateway.lan");
}

TEST_F(GatewaySettings, EmptyAddressIsWrittenEmptyAndReadsBackEmpty) {
    writeBytes(path, "[DUN]\r\nGateway=10.0.0.1\r\n");
    saveGatewayHost(path, "");
    // The key stays, with nothing after the equals sign; saving an empty address does not remove
    // the entry.
    EXPECT_EQ(readBytes(path), "[DUN]\r\nGateway=\r\n");
    EXPECT_EQ(loadGatewayHost(path), "");
}

TEST_F(GatewaySettings, TrailingBlankDoesNotComeBack) {
    saveGatewayHost(path, "10.0.0.1 ");
    // Only the value read back is fixed here, not whether the blank reaches the file.
    EXPECT_EQ(loadGatewayHost(path), "10.0.0.1");
}

TEST_F(GatewaySettings, SaveLeavesTheWindowsSectionsAlone) {
    writeBytes(path, "[MsgBox]\r\nTop=1\r\n[Hosts]\r\n0=a\r\n");
    saveGatewayHost(path, "gw");
    // With no [DUN] in the file, the section goes at the end and the bytes ahead of it stay the
    // same.
    EXPECT_EQ(readBytes(path), "[MsgBox]\r\nTop=1\r\n[Hosts]\r\n0=a\r\n[DUN]\r\nGateway=gw\r\n");
}

} // namespace
} // namespace quillet
