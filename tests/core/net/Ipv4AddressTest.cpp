/*
 * Checks which texts parseDotted accepts as an IPv4 address, and what resolveHost makes of
 * localhost, a dotted address, an empty host and a malformed name. The dotted cases form a table
 * run through one parameterised test, while the resolver tests call resolveHost directly and
 * compare the printed address or the error text.
 */
#include "core/net/Ipv4Address.h"
#include "core/net/HostResolver.h"
#include "core/net/NetError.h"

#include "tests/core/net/SocketSystem.h"

#include <gtest/gtest.h>

using quillet::Ipv4Address;

// One row of the table; shownAs is compared only when valid is true, so refused texts leave it
// empty.
struct DottedCase {
    const char* text;
    bool valid;
    const char* shownAs;
};

class DottedQuad : public testing::TestWithParam<DottedCase> {};

TEST_P(DottedQuad, ParsesOnlyFourNumbersUpTo255AndPrintsWithoutLeadingZeros) {
    const auto& c = GetParam();
    const auto parsed = Ipv4Address::parseDotted(c.text);
    // The assertion ends the test on a mismatch, so parsed is dereferenced below only when it
    // holds a value.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(parsed->toString(), c.shownAs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DottedQuad,
    testing::Values(DottedCase{"192.168.0.7", true, "192.168.0.7"},
                    DottedCase{"192.168.000.007", true, "192.168.0.7"},
                    DottedCase{"0.0.0.0", true, "0.0.0.0"},
                    DottedCase{"255.255.255.255", true, "255.255.255.255"},
                    DottedCase{"256.1.1.1", false, ""}, DottedCase{"1.2.3", false, ""},
                    DottedCase{"1.2.3.4.5", false, ""}, DottedCase{"1.2.3.4 ", false, ""},
                    DottedCase{" 1.2.3.4", false, ""}, DottedCase{"1..3.4", false, ""},
                    DottedCase{"-1.2.3.4", false, ""}, DottedCase{"+1.2.3.4", false, ""},
                    DottedCase{"a.b.c.d", false, ""}, DottedCase{"", false, ""}));

TEST(HostResolver, LocalhostInAnyCaseIsLoopbackWithoutLookup) {
    for (const char* name : {"LOCALHOST", "localhost", "LocalHost", "lOcAlHoSt"})
        EXPECT_EQ(quillet::resolveHost(name).toString(), "127.0.0.1") << name;
}

TEST(HostResolver, DottedQuadIsTakenAsItStands) {
    EXPECT_EQ(quillet::resolveHost("10.77.0.003").toString(), "10.77.0.3");
}

TEST(HostResolver, EmptyHostIsThisComputer) {
    // Only the absence of an exception is checked, because the test does not fix which address
    // comes back.
    EXPECT_NO_THROW(quillet::resolveHost(""));
}

// A name with blanks is refused by the resolver itself, before it asks any name server, so the
// test sends nothing off this computer.
TEST(HostResolver, FailedLookupRaisesSocketError) {
    try {
        quillet::resolveHost("no such host");
        FAIL() << "lookup of a malformed name succeeded";
    } catch (const quillet::NetError& error) {
        // The expected text comes from the per-system helper, since resolver errors differ between
        // systems.
        EXPECT_EQ(error.what(), quillet::testing::unknownHostText());
    }
}
