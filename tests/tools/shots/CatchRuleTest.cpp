/*
 * Checks the catch rule in two ways: whether one given catch command would hold the ball, and
 * whether some allowed direction would. Ball places are relative to the keeper and angles are in
 * degrees, with y growing downwards. The rule's angle limits are plain fields, which the last test
 * overwrites to try extreme values.
 */
#include "tools/shots/CatchRule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Verdict = CatchRule::Verdict;

// The server's defaults: a box 1.2 m long and 1 m wide, a 5-cycle ban, +-90 degrees.
TEST(CatchRule, JudgesACatchAsTheServerDoes)
{
    struct Case
    {
        const char* what;
        bool playOn;
        // The cases with -1 have no earlier catch to count from, so none of them ends in a ban.
        int sinceLastCatch;
        // Relative to the body: with body 90 and direction 0 the box points along +y.
        double direction;
        double body;
        double ballX;
        double ballY;
        double stretch;
        Verdict verdict;
    };
    // A direction is first brought into +-180, then limited to +-90: -270 becomes 90, where
    // limiting first would give -90 and miss. Sent 100 is taken as 90, which leaves the ball 10
    // degrees off and 0.17 m beside the axis, inside the half width of 0.5 m. Sent 150 leaves it
    // 60 degrees off and 0.87 m beside, so the verdict is Behind.
    const Case cases[] = {
        {"ball 1 m ahead", true, -1, 0.0, 0.0, 1.0, 0.0, 1.0, Verdict::Legal},
        {"outside play_on", false, -1, 0.0, 0.0, 1.0, 0.0, 1.0, Verdict::NotInPlay},
        {"4 cycles after a catch", true, 4, 0.0, 0.0, 1.0, 0.0, 1.0, Verdict::Ban},
        {"5 cycles after a catch", true, 5, 0.0, 0.0, 1.0, 0.0, 1.0, Verdict::Legal},
        {"ball 1.25 m away, aimed at", true, -1, 0.0, 0.0, 1.25, 0.0, 1.0, Verdict::OutOfBox},
        {"the same with a stretch of 1.1", true, -1, 0.0, 0.0, 1.25, 0.0, 1.1, Verdict::Legal},
        {"ball 0.6 m beside the direction", true, -1, 0.0, 0.0, 0.8, 0.6, 1.0, Verdict::OutOfBox},
        {"body 90, ball below, aimed at", true, -1, 0.0, 90.0, 0.0, 1.0, 1.0, Verdict::Legal},
        {"body 90, aimed the wrong way", true, -1, 0.0, 90.0, 0.0, -1.0, 1.0, Verdict::OutOfBox},
        {"ball behind, aimed behind", true, -1, 180.0, 0.0, -1.0, 0.0, 1.0, Verdict::Behind},
        {"direction 100 for a ball at 100 degrees: taken at 90, still holds", true, -1, 100.0, 0.0,
         std::cos(100.0 * M_PI / 180.0), std::sin(100.0 * M_PI / 180.0), 1.0, Verdict::Legal},
        // Seen held on the server (rcssserver 19): direction 103.98, body 151.683.
        {"held beyond 90 in a real run", true, -1, 103.98, 151.683, -0.2455, -0.9509, 1.0, Verdict::Legal},
        {"direction 150 for a ball at 150 degrees", true, -1, 150.0, 0.0, std::cos(150.0 * M_PI / 180.0),
         std::sin(150.0 * M_PI / 180.0), 1.0, Verdict::Behind},
        {"direction -270 is 90", true, -1, -270.0, 0.0, 0.0, 1.0, 1.0, Verdict::Legal},
    };
    const CatchRule rule;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rule.judge(c.playOn, c.sinceLastCatch, c.direction, c.body, c.ballX, c.ballY, c.stretch),
                  c.verdict);
    }
}

TEST(CatchRule, ReachableWhenSomeLegalDirectionHoldsTheBall)
{
    const CatchRule rule;
    EXPECT_TRUE(rule.reachable(0.0, 0.0, 1.1, 1.0));      // beside
    EXPECT_TRUE(rule.reachable(0.0, -0.2, 0.9, 1.0));     // a little behind the side
    // Even at the limit of 90 degrees the ball lies 0.9 m beside the axis, more than half the
    // width.
    EXPECT_FALSE(rule.reachable(0.0, -0.9, 0.0, 1.0));    // behind
    // The farthest corner of the unstretched box is 1.3 m away, so no direction can help.
    EXPECT_FALSE(rule.reachable(45.0, 1.0, 1.0, 1.0));    // 1.41 m away
    EXPECT_TRUE(rule.reachable(45.0, 1.0, 1.0, 1.2));     // within a stretched box
}

// Limits from a damaged log: the search stays within the server's +-180 degrees.
TEST(CatchRule, ReachableStaysBoundedByAnyLimits)
{
    CatchRule rule;
    rule.minAngle = -1e30;
    rule.maxAngle = 1e30;
    EXPECT_TRUE(rule.reachable(0.0, -0.9, 0.0, 1.0));
    // Every ordered comparison with NaN is false, so a plain range check would not catch these
    // limits; they must act like the widest ones.
    rule.minAngle = std::nan("");
    rule.maxAngle = std::nan("");
    EXPECT_TRUE(rule.reachable(0.0, -0.9, 0.0, 1.0));
}

} // namespace
