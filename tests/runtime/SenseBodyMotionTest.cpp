// The agent's own motion at sense_body against what the server executed: before the
// kick-off a dash is counted but not executed, in every other stopped step it is.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "protocol/DashCommand.h"
#include "protocol/MoveCommand.h"
#include "worldmodel/Body.h"

namespace
{

using runtimetest::AgentFolder;
using runtimetest::Counters;
using runtimetest::Driver;
using runtimetest::senseBodyText;

TEST(SenseBodyMotion, DashMovesTheBodyExceptInStepsBegunBeforeTheKickOff)
{
    AgentFolder folder;
    Driver driver;
    ScriptedAgent& agent = *driver.agent;
    // A move first, then full dashes.
    agent.holdBody = false;
    bool moved = false;
    agent.body = [&moved](const WorldModel&, int) -> Command* {
        if (!moved)
        {
            moved = true;
            return new MoveCommand(AT_NONE, -10.0f, 5.0f);
        }
        return new DashCommand(AT_NONE, 100.0f);
    };
    testing::internal::CaptureStdout();
    driver.connect();
    testing::internal::GetCapturedStdout();
    Counters counts;
    // No see comes: with none expected before the middle of the cycle, the body is decided
    // and sent at the sense_body.
    const auto senseBody = [&](int cycle) {
        agent.setSeeReceiveMS(150);
        driver.deliver(0, {senseBodyText(cycle, counts)});
    };
    // The first cycles send empty commands; the move is sent after the last of them.
    while (agent.getWorldModel()->getCurTime() < 7)
        senseBody(0);
    ASSERT_TRUE(moved);
    ++counts.move;
    senseBody(0);
    const Body& body = agent.getWorldModel()->getBody();
    ASSERT_FLOAT_EQ(body.getPos().getX(), -10.0f);
    ASSERT_FLOAT_EQ(body.getPos().getY(), 5.0f);

    // Each row: the referee's calls heard before the sense_body, its cycle, and whether the
    // server executed the dash of the step it ends (the speed it reports follows from that).
    struct Step
    {
        const char* referee;
        int cycle;
        bool executed;
    };
    const Step steps[] = {
        {"", 0, false},
        {"", 0, false},
        // Announced at the end of the last stopped step, which began before the kick-off.
        {"kick_off_l", 0, false},
        {"", 1, true},
        {"", 2, true},
        // The stopped steps after a foul call execute dashes.
        {"foul_charge_r", 3, true},
        {"", 3, true},
        {"free_kick_l", 3, true},
        {"", 4, true},
        // Half time: its last step still ran in play; then dashes wait for the kick-off.
        {"half_time before_kick_off", 5, true},
        {"", 5, false},
        {"", 5, false},
    };
    // Full power along the body direction (0 degrees) and the player's decay.
    const float accel = 100.0f * 0.006f;
    const float decay = 0.4f;
    float speed = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string("cycle ") + std::to_string(step.cycle) + " after '" + step.referee + "'");
        const std::string referee = step.referee;
        for (std::size_t from = 0; from < referee.size();)
        {
            const std::size_t end = std::min(referee.find(' ', from), referee.size());
            driver.deliver(0, {"(hear " + std::to_string(step.cycle) + " referee " +
                               referee.substr(from, end - from) + ")"});
            from = end + 1;
        }
        const float before = body.getPos().getX();
        const float moving = speed + (step.executed ? accel : 0.0f);
        speed = moving * decay;
        ++counts.dash;
        counts.speed = speed;
        senseBody(step.cycle);
        EXPECT_NEAR(body.getPos().getX() - before, moving, 1e-4f);
        EXPECT_FLOAT_EQ(body.getPos().getY(), 5.0f);
        EXPECT_NE(body.getCollisionStatus(), TA_YES);
    }
}

} // namespace
