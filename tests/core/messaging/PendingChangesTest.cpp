/*
 * Checks how PendingChanges merges a burst of changes: the first change after a take() returns
 * true to ask for a refresh, later ones return false, and take() hands over the last values and
 * empties the object.
 */
#include "core/messaging/PendingChanges.h"

#include <gtest/gtest.h>

using quillet::PendingChanges;

TEST(PendingChanges, ABurstSchedulesOneRefreshAndKeepsTheLastValues) {
    PendingChanges pending;
    EXPECT_TRUE(pending.setStatus("Message Received from 10.0.0.1"));
    EXPECT_FALSE(pending.setHost("10.0.0.1"));
    EXPECT_FALSE(pending.setHost("10.0.0.2"));
    EXPECT_FALSE(pending.bringToFront());
    EXPECT_FALSE(pending.setStatus("Message Received from 10.0.0.2"));
    EXPECT_EQ(pending.host("typed"), "10.0.0.2") << "the message logic sees its own host";

    const PendingChanges::Changes changes = pending.take();
    EXPECT_EQ(changes.status, "Message Received from 10.0.0.2");
    EXPECT_EQ(changes.host, "10.0.0.2");
    EXPECT_TRUE(changes.bringToFront);

    // The argument is the fallback host, returned now that take() has removed the pending one.
    EXPECT_EQ(pending.host("typed"), "typed");
    const PendingChanges::Changes none = pending.take();
    EXPECT_FALSE(none.status || none.host || none.bringToFront);
    EXPECT_TRUE(pending.logLineAdded()) << "the next change schedules again";
    EXPECT_FALSE(pending.bringToFront());
}
