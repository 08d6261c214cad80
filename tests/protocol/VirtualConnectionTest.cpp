/*
 * Pins down a connection that works in memory: addMessage queues a text, and receive takes the
 * oldest one out per call, returning 1. Sending feeds nothing back into that queue.
 */
#include "protocol/VirtualConnection.h"

#include "protocol/ActionType.h"
#include "protocol/DashCommand.h"

#include <gtest/gtest.h>

#include <string>

TEST(VirtualConnection, HandsOutMessagesFirstInFirstOut)
{
    VirtualConnection connection;
    EXPECT_TRUE(connection.init());
    connection.addMessage("(sense_body 1)");
    connection.addMessage("(see 1)");
    std::string text = "left over";
    ASSERT_EQ(connection.receive(text), 1);
    EXPECT_EQ(text, "(sense_body 1)");
    // Added while (see 1) still waits, so it has to come out behind it.
    connection.addMessage("(hear 1 referee play_on)");
    const char* expected[] = {"(see 1)", "(hear 1 referee play_on)"};
    for (const char* message : expected)
    {
        ASSERT_EQ(connection.receive(text), 1);
        EXPECT_EQ(text, message);
    }
    // With the queue empty, receive returns 0 and the string keeps the previous message.
    EXPECT_EQ(connection.receive(text), 0);
    EXPECT_EQ(text, "(hear 1 referee play_on)");
}

TEST(VirtualConnection, SendingDropsTheTextAndLeavesTheQueue)
{
    VirtualConnection connection;
    connection.addMessage("(sense_body 2)");
    DashCommand dash(AT_NONE, 100.0f);
    connection.send(&dash);
    connection.send(std::string("(bye)"));
    std::string text;
    ASSERT_EQ(connection.receive(text), 1);
    EXPECT_EQ(text, "(sense_body 2)");
    EXPECT_EQ(connection.receive(text), 0);
}
