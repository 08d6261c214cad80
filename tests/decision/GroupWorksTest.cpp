/*
 * Stages scenes on a world model and checks whom GroupWorks sends to the ball, whether that player
 * intercepts or blocks, and what the agent does without the ball. A typical test places the agent,
 * the ball and the other players, finishes the scene with a ball status, then builds a fresh
 * GroupWorks and compares its answers with worked-out values. The chosen number, the block and say
 * flags and the say time are the state carried between calls; a pass say, a heard suggestion or
 * the race changes them. A say is stamped with the current time, so the clock is set before it and
 * moved on afterwards. The two net files are tried from the shipped folder, an absent one and
 * temporary ones.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RolesScene.h"
#include "decision/BPN.h"
#include "decision/GroupWorks.h"
#include "decision/SayDecisionForm.h"
#include "protocol/EmptyCommand.h"
#include "support/MainLogCapture.h"

namespace rolestest
{
namespace
{

// Players are placed here by shirt number, while the world model's full player lists count from 0:
// number 8 is getFullPlayer(TI_TMM, 7). Mixing the two up moves or rates a neighbour instead.
class GroupWorksTest : public RolesScene
{
protected:
    // A new object remembers no interceptor, so table rows that build their own cannot influence
    // one another. It is given the bare pointer to the fixture's world model, so it is built after
    // useAgent. The folder decides the nets; one without net files makes all candidates rate the
    // same.
    std::unique_ptr<GroupWorks> makeGroupWorks(const std::string& dir = CONFIGS_DIR)
    {
        return std::make_unique<GroupWorks>(wm.get(), dir);
    }

    // A teammate of ours, seen now and well located.
    Player& teammate(unsigned int number, Point pos) { return placeFull(TI_TMM, number, pos, 0.0f); }
    // Opponents face 180 degrees, towards our goal at x = -52.5, while teammates face 0.
    Player& opponent(unsigned int number, Point pos) { return placeFull(TI_OPP, number, pos, 180.0f); }

    // Race times for failure messages, where -1 stands for nobody: a side without a catcher has a
    // null entry, which must not be dereferenced just to print it.
    std::string raceText() const
    {
        std::ostringstream text;
        const InterceptPlayer* fast = race().getFastestInterPlayer();
        const InterceptPlayer* tmm = race().getFastestTmmInterPlayer();
        const InterceptPlayer* opp = race().getFastestOppInterPlayer();
        text << " t_fast=" << (fast ? static_cast<int>(fast->getInterTime()) : -1)
             << " t_tmm=" << (tmm ? static_cast<int>(tmm->getInterTime()) : -1)
             << " t_opp=" << (opp ? static_cast<int>(opp->getInterTime()) : -1);
        return text.str();
    }
};

// The two flags only tell that a net was accepted. Its shape is read by restoring the same files
// into separate nets, where RestoreNet returns 1 on success.
TEST_F(GroupWorksTest, ShippedNetsLoadWithTheirShapes)
{
    const auto groupWorks = makeGroupWorks();
    EXPECT_TRUE(groupWorks->hasSensitivityNet());
    EXPECT_TRUE(groupWorks->hasBlockPriorityNet());

    BPN priority(0, nullptr, nullptr, true);
    ASSERT_EQ(priority.RestoreNet(CONFIGS_DIR "/BlockPriorityWeights", 0), 1);
    EXPECT_EQ(priority.getInputCount(), 3);
    EXPECT_EQ(priority.getOutputCount(), 1);
    BPN sensitivity(0, nullptr, nullptr, true);
    ASSERT_EQ(sensitivity.RestoreNet(CONFIGS_DIR "/DFSensitivityWeights", 0), 1);
    EXPECT_EQ(sensitivity.getInputCount(), 2);
    EXPECT_EQ(sensitivity.getOutputCount(), 1);
}

// The rating is compared at places rather than with stored numbers, so a retrained net still
// passes if it keeps the order: goal mouth above our wing and the centre, and both of those above
// their corner.
TEST_F(GroupWorksTest, ShippedSensitivityIsHighestBeforeOurGoal)
{
    const auto groupWorks = makeGroupWorks();
    const float goalMouth = groupWorks->getDefensiveSensitivity(Point(-50, 0));
    const float ourWing = groupWorks->getDefensiveSensitivity(Point(-50, 30));
    const float centre = groupWorks->getDefensiveSensitivity(Point(0, 0));
    const float theirCorner = groupWorks->getDefensiveSensitivity(Point(52, -34));
    EXPECT_GT(goalMouth, ourWing);
    EXPECT_GT(ourWing, theirCorner);
    EXPECT_GT(goalMouth, centre);
    EXPECT_GT(centre, theirCorner);
    // The rating is scaled from the logsig range into about 0..1.
    EXPECT_NEAR(goalMouth, 1.0f, 0.05f);
    // With the scaling (output - 0.1) * 1.25, a net output of 0.9 reads 1 and one of 0.1 reads 0.
    // The tolerance of 0.05 therefore allows 0.04 on the raw output.
    EXPECT_NEAR(theirCorner, 0.0f, 0.05f);
    // Mirrored y reads the same.
    EXPECT_FLOAT_EQ(groupWorks->getDefensiveSensitivity(Point(-20, 12)),
                    groupWorks->getDefensiveSensitivity(Point(-20, -12)));
}

// The net is asked directly, without a scene, so the three inputs can be varied one at a time.
// That separates the effect of reach from that of the distance from home, which a placed player
// would change together.
TEST_F(GroupWorksTest, ShippedBlockPriorityFallsWithReachAndHomeDistance)
{
    BPN net(0, nullptr, nullptr, true);
    ASSERT_EQ(net.RestoreNet(CONFIGS_DIR "/BlockPriorityWeights", 0), 1);
    // Takes metres and scales them to the net's inputs: 5 m from home becomes 5 / 1.2 / 45 = 0.093
    // and a reach of 10 m becomes 10 / 45 = 0.222. Passing unscaled metres would ask the net about
    // inputs far outside this range.
    auto rate = [&](double sensitivity, double homeDist, double reach) {
        const double in[3] = {sensitivity, homeDist / 1.2 / 45, reach / 45};
        double out = 0;
        net.SimulateNet(in, &out);
        return out;
    };
    // A net need not fall evenly everywhere, so the order is checked at low, middle and high
    // sensitivity.
    for (double sensitivity : {0.0, 0.5, 1.0})
    {
        EXPECT_GT(rate(sensitivity, 5, 2), rate(sensitivity, 5, 10)) << sensitivity;
        EXPECT_GT(rate(sensitivity, 5, 10), rate(sensitivity, 5, 30)) << sensitivity;
        EXPECT_GT(rate(sensitivity, 2, 10), rate(sensitivity, 20, 10)) << sensitivity;
    }
    // Before our goal the blocker's distance counts for more than its place.
    EXPECT_GT(rate(1.0, 20, 3), rate(1.0, 2, 15));
}

// A file that cannot be loaded and one that loads with the wrong number of inputs must end the
// same way: no net, and a rating that can still be asked for.
TEST_F(GroupWorksTest, MissingOrMisshapenNetFilesLeaveEmptyNets)
{
    const auto missing = makeGroupWorks("/nonexistent-folder");
    EXPECT_FALSE(missing->hasSensitivityNet());
    EXPECT_FALSE(missing->hasBlockPriorityNet());
    // An empty net rates 0, scaled: (0 - 0.1) * 1.25.
    EXPECT_FLOAT_EQ(missing->getDefensiveSensitivity(Point(-50, 0)), -0.125f);

    // The two files swapped: each net has the other's shape.
    char folder[] = "/tmp/groupworks-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the folder name is a
    // writable array and not a string literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    {
        // The output streams are temporaries, closed at the end of their statements, so both files
        // are complete on disk before the next GroupWorks reads them.
        std::ifstream priority(CONFIGS_DIR "/BlockPriorityWeights");
        std::ifstream sensitivity(CONFIGS_DIR "/DFSensitivityWeights");
        std::ofstream(dir + "/DFSensitivityWeights") << priority.rdbuf();
        std::ofstream(dir + "/BlockPriorityWeights") << sensitivity.rdbuf();
    }
    const auto swapped = makeGroupWorks(dir);
    EXPECT_FALSE(swapped->hasSensitivityNet());
    EXPECT_FALSE(swapped->hasBlockPriorityNet());
    // rmdir removes only an empty folder, so the two files go first.
    std::remove((dir + "/DFSensitivityWeights").c_str());
    std::remove((dir + "/BlockPriorityWeights").c_str());
    rmdir(folder);
}

// For each file that cannot be used, one line is expected on standard error and the same line once
// in the main log, while a usable file stays silent. The reason given must fit the actual failure:
// unreadable, wrong shape, wrong format or too long.
TEST_F(GroupWorksTest, UnusableNetFileIsNamedWithItsReasonOnceOnStandardErrorAndInTheMainLog)
{
    char folder[] = "/tmp/groupworks-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string priorityFile = dir + "/BlockPriorityWeights";
    const std::string sensitivityFile = dir + "/DFSensitivityWeights";
    auto copy = [](const char* from, const std::string& to) {
        std::ifstream in(from);
        std::ofstream(to) << in.rdbuf();
    };
    // The cases share one folder and run in order. Each prepare puts both files into a known state
    // by overwriting or removing them, so nothing of the case before is left; removing in the
    // second case relies on the first having written them.
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        const char* priorityReason;    // null: the file is used
        const char* sensitivityReason; // null: the file is used
    };
    const Case cases[] = {
        {"shipped files", [&] {
             copy(CONFIGS_DIR "/BlockPriorityWeights", priorityFile);
             copy(CONFIGS_DIR "/DFSensitivityWeights", sensitivityFile);
         },
         nullptr, nullptr},
        {"both missing", [&] {
             std::remove(priorityFile.c_str());
             std::remove(sensitivityFile.c_str());
         },
         "cannot be read: No such file or directory", "cannot be read: No such file or directory"},
        {"files swapped", [&] {
             copy(CONFIGS_DIR "/DFSensitivityWeights", priorityFile);
             copy(CONFIGS_DIR "/BlockPriorityWeights", sensitivityFile);
         },
         "has 2 inputs and 1 outputs where 3 inputs and 1 output are needed",
         "has 3 inputs and 1 outputs where 2 inputs and 1 output are needed"},
        {"not a net, too long", [&] {
             std::ofstream(priorityFile) << "two layers";
             // 2000 characters are one more than the 1999 allowed, the smallest length that has to
             // be refused for its size.
             std::ofstream(sensitivityFile) << std::string(2000, '1');
         },
         "is not a net in the expected text format", "is longer than 1999 characters"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Capturing starts before GroupWorks is built, so a log line counts whether it is written
        // while loading or at a later update. Standard error is captured around the construction
        // alone, so the message there has to come from loading.
        MainLogCapture log;
        ::testing::internal::CaptureStderr();
        const auto groupWorks = makeGroupWorks(dir);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // Updated twice on purpose: a message repeated every cycle would appear in the log twice
        // and fail the comparison below.
        groupWorks->updateAfterSenseBody();
        groupWorks->updateAfterSenseBody();

        // Priority comes before sensitivity, the order in which both outputs must name the files
        // when neither is usable.
        std::vector<std::string> expected;
        if (c.priorityReason != nullptr)
            expected.push_back("Net file \"" + priorityFile + "\" not used: it " + c.priorityReason +
                               "; its net rates every input 0.");
        if (c.sensitivityReason != nullptr)
            expected.push_back("Net file \"" + sensitivityFile + "\" not used: it " +
                               c.sensitivityReason + "; its net rates every input 0.");
        std::string expectedErrors;
        for (const std::string& line : expected)
            expectedErrors += line + "\n";
        EXPECT_EQ(errors, expectedErrors);
        EXPECT_EQ(log.lines(), expected);
        EXPECT_EQ(groupWorks->hasBlockPriorityNet(), c.priorityReason == nullptr);
        EXPECT_EQ(groupWorks->hasSensitivityNet(), c.sensitivityReason == nullptr);
    }
    std::remove(priorityFile.c_str());
    std::remove(sensitivityFile.c_str());
    rmdir(folder);
}

// Possession overrules the ban on changes. Saying 18 makes 7 the blocker (18 - 11) and withholds
// permission, yet with the ball half a metre away and kickable the agent must go for it itself:
// the block flag is cleared, while the say flag stays set.
TEST_F(GroupWorksTest, AgentWithTheBallGoesForItWhateverThePermission)
{
    useAgent(7);
    placeAgentAndBall(Point(0, 0), 0.0f, Point(0.5f, 0));
    const auto groupWorks = makeGroupWorks();
    groupWorks->setInterceptNumByPassSay(18); // block by 7, said just now: no permission
    ASSERT_FALSE(groupWorks->getChangeInterceptNumPermission());
    scene().setBallStatus(BS_KICKABLE_BODY_OPP);

    // Created after the say, whose own log line would otherwise make the count of two wrong.
    MainLogCapture log;
    groupWorks->updateInterceptNum(*library);
    EXPECT_EQ(groupWorks->getInterceptNum(), 7u);
    EXPECT_FALSE(groupWorks->isBlockFlag());
    EXPECT_TRUE(groupWorks->isSayFlag());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "I have the ball now !");
    EXPECT_EQ(lines[1], "final interceptNum (Bl, Sy, Pn): 0 1 7");
}

// Guards the time a said number is held. In these rows the agent's own number is kept until the
// say is 5 cycles old; at 3 cycles it may change early if an opponent can kick the ball and the
// ball was seen one cycle ago. Another player's number may be changed at once.
TEST_F(GroupWorksTest, PermissionFollowsSayAgeBallSightAndStatus)
{
    struct Row
    {
        const char* name;
        unsigned int sayNumber; // said at sayTime
        unsigned int sayTime;
        unsigned int now;
        unsigned int ballSeen;
        BallStatus status;
        bool permitted;
    };
    // Numbers above 11 mean a blocker, so 16 is the agent too (16 - 11 = 5). The early clock row
    // has a say 1 cycle old at cycle 1, where an unsigned "now - 5" would wrap round to a huge
    // value and could pass for an old say.
    const Row rows[] = {
        {"another player's number", 3, 100, 100, 100, BS_NONE, true},
        {"own, said 2 ago, ball at feet", 5, 100, 102, 102, BS_KICKABLE_OPP, false},
        {"own, said 3 ago, ball at feet", 5, 100, 103, 102, BS_KICKABLE_OPP, true},
        {"own, said 3 ago, ball seen 2 ago", 5, 100, 103, 101, BS_KICKABLE_TMM, false},
        {"own, said 3 ago, ball free", 5, 100, 103, 103, BS_FREE_BALL_OPP, false},
        {"own, said 4 ago", 5, 100, 104, 0, BS_NONE, false},
        {"own, said 5 ago", 5, 100, 105, 0, BS_NONE, true},
        {"own, early clock", 5, 0, 1, 1, BS_KICKABLE_BODY_OPP, false},
        {"own as blocker, said 5 ago", 16, 100, 105, 0, BS_NONE, true},
    };
    for (const Row& row : rows)
    {
        useAgent(5);
        placeAgentAndBall(Point(0, 0), 0.0f, Point(5, 0));
        const auto groupWorks = makeGroupWorks();
        // The say takes its time from the clock, so the clock stands at sayTime for the call and
        // moves to the row's present afterwards. Setting only the later time would make each say
        // brand new.
        wm->setCurTime(row.sayTime);
        groupWorks->setInterceptNumByPassSay(row.sayNumber);
        wm->setCurTime(row.now);
        wm->setBall().setSeeTime(row.ballSeen);
        scene().setBallStatus(row.status);
        EXPECT_EQ(groupWorks->getChangeInterceptNumPermission(), row.permitted) << row.name;
    }
}

// With an opponent first, the team blocks unless a teammate that needs at least 5 cycles arrives
// no more than 5 after it and the opponent cannot kick yet. Times of 10 and 11 give 11 - 5 = 6,
// not above 10, so no block; the same places with a kickable ball do give one.
TEST_F(GroupWorksTest, BlockModeWhenAnOpponentIsFirstAndNoTeammateIsCloseBehind)
{
    struct Row
    {
        const char* name;
        Point opponentPos;
        Point agentPos;
        BallStatus status;
        bool block;
    };
    // The ball rests at the origin; the agent (number 7) is the only teammate.
    const Row rows[] = {
        {"teammate needs under 5 cycles", Point(1.5f, 0), Point(-3, 0), BS_FREE_BALL_OPP, true},
        {"teammate at most 5 behind", Point(10, 0), Point(-11, 0), BS_FREE_BALL_OPP, false},
        {"same, opponent can kick", Point(10, 0), Point(-11, 0), BS_KICKABLE_OPP, true},
        {"teammate far behind", Point(3, 0), Point(-20, 0), BS_FREE_BALL_OPP, true},
        {"teammate first", Point(12, 0), Point(-2, 0), BS_FREE_BALL_TMM, false},
    };
    for (const Row& row : rows)
    {
        useAgent(7);
        placeAgentAndBall(row.agentPos, 0.0f, Point(0, 0));
        opponent(9, row.opponentPos);
        // Comes after the opponent is placed, so that the race whose times decide the row includes
        // it.
        finishScene(row.status);
        const auto groupWorks = makeGroupWorks();
        groupWorks->updateInterceptNum(*library);
        EXPECT_EQ(groupWorks->isBlockFlag(), row.block) << row.name << raceText();
        // Either way the agent is the one to go: the fastest teammate, or the only
        // blocker.
        EXPECT_EQ(groupWorks->getInterceptNum(), 7u) << row.name << raceText();
    }
}

TEST_F(GroupWorksTest, BlockRowsMatchTheirRaceTimes)
{
    // The scene of "teammate at most 5 behind": the opponent first in 10 cycles, the agent
    // a catcher too, in 11 (t_tmm >= 5 and t_tmm - 5 <= t_fast).
    useAgent(7);
    placeAgentAndBall(Point(-11, 0), 0.0f, Point(0, 0));
    opponent(9, Point(10, 0));
    finishScene(BS_FREE_BALL_OPP);
    // The catchers are dereferenced below, so these asserts end the test cleanly if the race has
    // nobody, rather than letting it crash on a null pointer.
    ASSERT_TRUE(race().existFastestPlayer());
    ASSERT_TRUE(race().existFastestTmmPlayer()) << raceText();
    ASSERT_EQ(race().getFastestPlayer()->getTeamId(), TI_OPP);
    const int tFast = static_cast<int>(race().getFastestInterPlayer()->getInterTime());
    const int tTmm = static_cast<int>(race().getFastestTmmInterPlayer()->getInterTime());
    EXPECT_GE(tTmm, 5) << raceText();
    EXPECT_LE(tTmm - 5, tFast) << raceText();
}

// The only teammate is the goalkeeper, who may not be chosen as blocker. Block mode is still
// entered, and 0 stands for nobody.
TEST_F(GroupWorksTest, BlockModeWithoutEligibleTeammateNamesNobody)
{
    useAgent(1);
    placeAgentAndBall(Point(-48, 0), 0.0f, Point(0, 0));
    wm->setBody().setGoalie(true);
    opponent(9, Point(0.8f, 0));
    finishScene(BS_KICKABLE_OPP);
    const auto groupWorks = makeGroupWorks();
    groupWorks->updateInterceptNum(*library);
    EXPECT_TRUE(groupWorks->isBlockFlag());
    EXPECT_EQ(groupWorks->getInterceptNum(), 0u);

    // Both fields start at 9, so the zeros show that signing writes them even when nobody is
    // named. A number left from an earlier cycle would otherwise be announced.
    SayDecisionForm say;
    say.interceptNumToSay = 9;
    say.interceptPlayerNum = 9;
    groupWorks->signInterceptNum(say);
    EXPECT_EQ(say.interceptNumToSay, 0u);
    EXPECT_EQ(say.interceptPlayerNum, 0u);
}

TEST_F(GroupWorksTest, EqualBlockPrioritiesKeepTheEarlierCandidate)
{
    // Without net files every candidate rates the same.
    useAgent(10);
    placeAgentAndBall(Point(30, 20), 0.0f, Point(0, 0));
    opponent(9, Point(0.8f, 0));
    // Number 7 is placed before 3 and stands about 7 m from the ball against 32 m, so the answer 3
    // can come neither from placing order nor from distance: a later candidate must rate strictly
    // higher to replace an earlier one.
    teammate(7, Point(-5, 5));
    teammate(3, Point(-25, -20));
    teammate(2, Point(-30, 0)).setGoalie(true); // never a blocker
    finishScene(BS_KICKABLE_OPP);
    const auto groupWorks = makeGroupWorks("/nonexistent-folder");
    groupWorks->updateInterceptNum(*library);
    EXPECT_TRUE(groupWorks->isBlockFlag());
    EXPECT_EQ(groupWorks->getInterceptNum(), 3u);
}

// Here the nets decide. Number 3 comes earlier and would win a tie, but 8 stands about 3 m from
// the opponent on the ball.
TEST_F(GroupWorksTest, ShippedNetsChooseTheBlockerNearTheOpponent)
{
    useAgent(10);
    placeAgentAndBall(Point(30, 20), 0.0f, Point(-20, 5));
    opponent(9, Point(-19.3f, 5));
    finishScene(BS_KICKABLE_OPP);
    const Point home8 = library->positioning->getHomePoint(8);
    teammate(3, Point(-45, -25));
    teammate(8, Point(-22, 4));
    // The two teammates were placed after the scene was finished, so the race is calculated again
    // to take them in.
    wm->updateCurInterCalculate();
    const auto groupWorks = makeGroupWorks();
    groupWorks->updateInterceptNum(*library);
    EXPECT_TRUE(groupWorks->isBlockFlag());
    EXPECT_EQ(groupWorks->getInterceptNum(), 8u) << "home of 8 " << home8;

    // The same teammate rates higher the nearer it stands.
    const Player* opp = &wm->getFullPlayer(TI_OPP, 8);
    // Index 7 is number 8, and index 8 among the opponents is number 9. The race is not calculated
    // again between the two ratings, so only the teammate's place differs.
    const float near = groupWorks->getBlockPriority(*library, &wm->getFullPlayer(TI_TMM, 7), opp);
    teammate(8, Point(-40, -20));
    const float far = groupWorks->getBlockPriority(*library, &wm->getFullPlayer(TI_TMM, 7), opp);
    EXPECT_GT(near, far);
    // A missing player on either side gives the fixed value NO_PRIORITY instead of being asked for
    // its place.
    EXPECT_EQ(groupWorks->getBlockPriority(*library, nullptr, opp), GroupWorks::NO_PRIORITY);
    EXPECT_EQ(groupWorks->getBlockPriority(*library, opp, nullptr), GroupWorks::NO_PRIORITY);
}

TEST_F(GroupWorksTest, NoOpponentInTheRaceGivesFarAwayBlockPoint)
{
    placeAgentAndBall(Point(0, 0), 0.0f, Point(3, 0));
    finishScene(BS_FREE_BALL_BODY);
    const auto groupWorks = makeGroupWorks();
    // (1000, 1000) marks the lack of a block point. It lies far outside the pitch, and callers
    // have to expect it both without an opponent in the race and for a null player.
    const Point point = groupWorks->getBlockPosition(&wm->getBody());
    EXPECT_EQ(point.x, 1000.0f);
    EXPECT_EQ(point.y, 1000.0f);
    EXPECT_EQ(groupWorks->getBlockPosition(nullptr).x, 1000.0f);
}

TEST_F(GroupWorksTest, BlockerWithinHeadStartMeetsTheOpponentOneMetreTowardsGoal)
{
    // The opponent at the ball on the goal's axis: the goal target is the goal's centre,
    // the start point 1 m towards it, the result half a metre further.
    placeAgentAndBall(Point(-31.5f, 0.3f), 0.0f, Point(-30.6f, 0));
    opponent(9, Point(-30, 0));
    finishScene(BS_KICKABLE_OPP);
    const auto groupWorks = makeGroupWorks();
    // From (-30, 0) the start point is (-31, 0) and half a metre more gives (-31.5, 0). The
    // blocker is hypot(0.5, 0.3) = 0.58 m from the start point, inside its head start of 1 m, so
    // no later point of the path is needed.
    const Point point = groupWorks->getBlockPosition(&wm->getBody());
    EXPECT_NEAR(point.x, -31.5f, 1e-4f);
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
}

// The block point is checked by the conditions it has to meet, worked out here from the geometry,
// instead of by stored coordinates. A different way of solving for it passes as long as the point
// is the same.
TEST_F(GroupWorksTest, FarBlockerMeetsTheOpponentWhereItArrivesFirst)
{
    struct Row
    {
        Point opponentPos;
        Point blockerPos;
        bool inTime; // else the opponent reaches the goal first: the midpoint of the path
    };
    const Row rows[] = {
        {Point(-20, 10), Point(-20, -10), true},
        {Point(-10, -25), Point(-30, 0), true},
        {Point(-30, 0), Point(-45, 12), true},
        {Point(-35, 5), Point(-20, 20), false},
    };
    for (const Row& row : rows)
    {
        placeAgentAndBall(row.blockerPos, 0.0f, row.opponentPos);
        opponent(9, row.opponentPos);
        finishScene(BS_KICKABLE_OPP);
        const auto groupWorks = makeGroupWorks();
        const Point result = groupWorks->getBlockPosition(&wm->getBody());

        // The goal target splits the goal mouth in the ratio of the distances to the
        // posts; the path starts 1 m from the opponent towards it.
        const Point o = row.opponentPos;
        const float d1 = std::hypot(o.x + 52.5f, o.y + 7.01f);
        const float d2 = std::hypot(o.x + 52.5f, o.y - 7.01f);
        // The target shifts towards the opponent's side. From (-20, 10) the posts are 36.68 m and
        // 32.64 m away, so y = (36.68 / 69.32 - 0.5) * 14.02 = 0.41, a little above the goal's
        // centre.
        const Point g(-52.5f, (d1 / (d1 + d2) - 0.5f) * 14.02f);
        const float og = std::hypot(g.x - o.x, g.y - o.y);
        const Point s(o.x + (g.x - o.x) / og, o.y + (g.y - o.y) / og);
        // Undo the final half metre: the block point lies on the line O -> result.
        const float toResult = std::hypot(result.x - o.x, result.y - o.y);
        // The added half metre runs along the line from the opponent through the block point, so
        // it can be taken off in the same direction without knowing the point beforehand.
        const Point k(result.x - (result.x - o.x) / toResult * 0.5f,
                      result.y - (result.y - o.y) / toResult * 0.5f);
        const std::string where =
            "opponent (" + std::to_string(o.x) + "," + std::to_string(o.y) + ")";
        if (!row.inTime)
        {
            EXPECT_NEAR(k.x, (s.x + g.x) / 2, 1e-3f) << where;
            EXPECT_NEAR(k.y, (s.y + g.y) / 2, 1e-3f) << where;
            continue;
        }
        // On the path from the start point to the goal target...
        const float sk = std::hypot(k.x - s.x, k.y - s.y);
        const float kg = std::hypot(g.x - k.x, g.y - k.y);
        // The two parts add up to the whole path only if the point lies on the segment; beside it
        // or beyond an end the sum is longer.
        EXPECT_NEAR(sk + kg, std::hypot(g.x - s.x, g.y - s.y), 1e-2f) << where;
        // ...where the blocker, with a 1 m head start and 4/3 the opponent's speed, is
        // just in time.
        const Point p = row.blockerPos;
        // If the opponent runs 15 m from the start point, the blocker can cover 1 + 20 = 21 m. Its
        // distance changes by at most 1 m per metre of path while its reach grows by 4/3 m, so
        // only one point of the path can satisfy this equation.
        EXPECT_NEAR(std::hypot(k.x - p.x, k.y - p.y), 1.0f + 4.0f / 3.0f * sk, 2e-2f) << where;
    }
}

// A dribble of this kind counts for 4 cycles after it was carried out: from cycle 97 it still
// holds at 101 and has lapsed at 102. The ball is lost in each row, so without the dribble the
// agent would look for it.
TEST_F(GroupWorksTest, RecentSrpDribbleMeansInterceptEvenWithoutBallSight)
{
    struct Row
    {
        unsigned int now;
        WithoutBallSelection expected;
    };
    // The SRP dribble was the body command of cycle 97 (seen at 98).
    const Row rows[] = {{100, WOBS_INTERCEPT}, {101, WOBS_INTERCEPT}, {102, WOBS_LOOKFORBALL}};
    for (const Row& row : rows)
    {
        placeAgentAndBall(Point(0, 0), 0.0f, Point(3, 0));
        finishScene(BS_NONE);
        wm->setBall().setValidPosDeviation(Object::UNKNOWN_POS_DEVIATION); // lost
        const auto groupWorks = makeGroupWorks();
        const EmptyCommand dribble(AT_SRP_DRIBBLE);
        library->lastBodyCycleCommand = &dribble;
        wm->setCurTime(98);
        // The last body command belongs to the cycle before the clock, so an update at 98 records
        // the dribble for 97.
        groupWorks->updateInterceptNum(*library);
        // The command is local to this pass of the loop and the library keeps only its address, so
        // the pointer is cleared before the command goes away. It also makes the later answer rest
        // on the remembered time.
        library->lastBodyCycleCommand = nullptr;
        EXPECT_EQ(groupWorks->getLastSrpDribbleTime(), 97u);
        wm->setCurTime(row.now);
        EXPECT_EQ(groupWorks->getWithoutBallSelection(*library), row.expected) << "now " << row.now;
    }
}

TEST_F(GroupWorksTest, OffenseOrDefenseByPostPlaceAndRace)
{
    struct Row
    {
        unsigned int number;
        float x;
        bool blockFlag;
        bool opponentFirst; // an opponent reaches the ball long before the agent
        WithoutBallSelection in;
        WithoutBallSelection out;
    };
    // For posts 6 to 8 the place and the race decide. Number 7 at x = -10 attacks while the block
    // flag is set and no opponent is early, and defends when one is. At -22 and -30 they defend
    // even without an early opponent; at 10 and 26 they attack in spite of one.
    const Row rows[] = {
        {9, 0, true, false, WOBS_POSITIONING, WOBS_OFFENSE},   // forwards always attack
        {11, -40, true, true, WOBS_DEFENSE, WOBS_OFFENSE},
        {4, 40, false, false, WOBS_POSITIONING, WOBS_DEFENSE}, // backs always defend
        {2, 0, false, false, WOBS_OFFENSE, WOBS_DEFENSE},
        {7, -10, true, false, WOBS_POSITIONING, WOBS_OFFENSE}, // ahead: midfield attacks
        {7, -10, true, true, WOBS_POSITIONING, WOBS_DEFENSE},
        {6, -22, true, false, WOBS_DEFENSE, WOBS_DEFENSE},
        {8, 26, true, true, WOBS_DEFENSE, WOBS_OFFENSE},
        {7, 0, false, true, WOBS_POSITIONING, WOBS_DEFENSE},   // behind in our half
        {7, 10, false, true, WOBS_POSITIONING, WOBS_OFFENSE},
        {6, -30, false, false, WOBS_OFFENSE, WOBS_DEFENSE},
        {1, 0, false, false, WOBS_POSITIONING, WOBS_OFFENSE},  // the goalkeeper in no list
        {9, 0, false, false, WOBS_BLOCK, WOBS_BLOCK},          // other selections pass
        {4, 0, false, false, WOBS_INTERCEPT, WOBS_INTERCEPT},
    };
    for (const Row& row : rows)
    {
        useAgent(row.number);
        // The agent is 35 m from the ball, so an opponent 0.7 m from it is sure to come first when
        // the row asks for one.
        placeAgentAndBall(Point(row.x, 20), 0.0f, Point(row.x, -15));
        if (row.opponentFirst)
            opponent(9, Point(row.x, -14.3f));
        finishScene(BS_NONE);
        const auto groupWorks = makeGroupWorks();
        // A block say is the way to set the flag from outside; 14 names number 3 (14 - 11), not
        // the agent.
        if (row.blockFlag)
            groupWorks->setInterceptNumByPassSay(row.number == 3 ? 16 : 14); // teammate 3 blocks
        // The selection is rewritten in place, so it works on a copy and the row stays constant.
        WithoutBallSelection selection = row.in;
        groupWorks->SpecifyOffenseDefense(selection);
        EXPECT_EQ(selection, row.out) << "number " << row.number << " x " << row.x << " block "
                                      << row.blockFlag << " opponent first " << row.opponentFirst;
    }
}

// One number carries both facts: 1 to 11 name the interceptor, 12 to 22 the blocker, 11 added. 15
// therefore means that 4 blocks, and the later 6 also takes the block flag away again.
TEST_F(GroupWorksTest, PassSayNamesTheInterceptorOrTheBlocker)
{
    const auto groupWorks = makeGroupWorks();
    MainLogCapture log;
    groupWorks->setInterceptNumByPassSay(15);
    EXPECT_TRUE(groupWorks->isBlockFlag());
    EXPECT_TRUE(groupWorks->isSayFlag());
    EXPECT_EQ(groupWorks->getInterceptNum(), 4u);
    EXPECT_EQ(groupWorks->getSayTime(), 100u);
    EXPECT_TRUE(log.contains("setting interceptNum (Bl, Sy, Pn): 1 1 4"));

    wm->setCurTime(120);
    groupWorks->setInterceptNumByPassSay(6);
    EXPECT_FALSE(groupWorks->isBlockFlag());
    EXPECT_EQ(groupWorks->getInterceptNum(), 6u);
    EXPECT_EQ(groupWorks->getSayTime(), 120u);

    // A number that names no teammate (above 22) changes nothing.
    wm->setCurTime(130);
    groupWorks->setInterceptNumByPassSay(23);
    // As a signed 32-bit number this would be negative and slip under an upper limit of 22, so the
    // range has to be checked unsigned.
    groupWorks->setInterceptNumByPassSay(4000000000u);
    EXPECT_EQ(groupWorks->getInterceptNum(), 6u);
    EXPECT_EQ(groupWorks->getSayTime(), 120u);

    // A change of play mode forgets the whole agreement, the say time included, so that an old say
    // cannot hold back a new choice.
    groupWorks->resetByChangePlayMode();
    EXPECT_EQ(groupWorks->getInterceptNum(), 0u);
    EXPECT_FALSE(groupWorks->isSayFlag());
    EXPECT_FALSE(groupWorks->isBlockFlag());
    EXPECT_EQ(groupWorks->getSayTime(), 0u);
}

// The form gets two numbers with different rules. The player number is filled in regardless; the
// number to say only if the say flag is set and both the ball and the teammate are well located,
// at a deviation of 1.0 but not at 2.0. For a blocker it keeps the 11 added: 15 to say, 4 as
// player.
TEST_F(GroupWorksTest, AnnouncedNumberNeedsKnownPlayerBallAndSayFlag)
{
    struct Row
    {
        const char* name;
        unsigned int said;        // from a pass say (sets the say flag)
        float teammateDeviation;  // of full teammate 4
        float ballDeviation;
        unsigned int toSay;
        unsigned int player;
    };
    const Row rows[] = {
        {"known teammate", 4, 1.0f, 0.1f, 4, 4},
        {"known teammate to block", 15, 1.0f, 0.1f, 15, 4},
        {"teammate not well known", 4, 2.0f, 0.1f, 0, 4},
        {"ball not well known", 4, 1.0f, 2.0f, 0, 4},
        {"the agent itself, any deviation", 5, 5.0f, 0.1f, 5, 5},
        {"nobody", 0, 1.0f, 0.1f, 0, 0},
    };
    for (const Row& row : rows)
    {
        useAgent(5);
        placeAgentAndBall(Point(0, 0), 0.0f, Point(3, 0));
        // Index 3 is number 4, the teammate that the says 4 and 15 name.
        placePlayer(wm->setFullPlayer(TI_TMM, 3), Point(-5, 0), row.teammateDeviation, 100);
        wm->setBall().setPosDeviation(row.ballDeviation);
        const auto groupWorks = makeGroupWorks();
        groupWorks->setInterceptNumByPassSay(row.said);
        SayDecisionForm say;
        groupWorks->signInterceptNum(say);
        EXPECT_EQ(say.interceptNumToSay, row.toSay) << row.name;
        EXPECT_EQ(say.interceptPlayerNum, row.player) << row.name;
    }

    // Chosen by the race, not heard: the say flag is still clear.
    useAgent(5);
    placeAgentAndBall(Point(-1, 0), 0.0f, Point(0, 0));
    finishScene(BS_FREE_BALL_BODY);
    const auto groupWorks = makeGroupWorks();
    groupWorks->updateInterceptNum(*library);
    ASSERT_EQ(groupWorks->getInterceptNum(), 5u);
    SayDecisionForm say;
    groupWorks->signInterceptNum(say);
    EXPECT_EQ(say.interceptNumToSay, 0u);
    EXPECT_EQ(say.interceptPlayerNum, 5u);
}

// An opponent on the ball with the agent 20 m off would normally mean block mode. The agent's own
// say from this same cycle prevents that, so number and flags stay as they were and the log tells
// why.
TEST_F(GroupWorksTest, WithoutPermissionNothingChangesAndItIsLogged)
{
    useAgent(5);
    placeAgentAndBall(Point(20, 0), 0.0f, Point(0, 0));
    opponent(9, Point(0.8f, 0));
    finishScene(BS_KICKABLE_OPP);
    const auto groupWorks = makeGroupWorks();
    groupWorks->setInterceptNumByPassSay(5);
    MainLogCapture log;
    groupWorks->updateInterceptNum(*library);
    EXPECT_EQ(groupWorks->getInterceptNum(), 5u);
    EXPECT_FALSE(groupWorks->isBlockFlag());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Changing interceptNum is not permitted.");
    EXPECT_EQ(lines[1], "final interceptNum (Bl, Sy, Pn): 0 1 5");
}

// Being the one to go for the ball does not always mean intercepting: with an opponent close to
// it, backs block, and a forward does so in our half only. If the status also counts a teammate,
// the block is left to posts up to 5.
TEST_F(GroupWorksTest, InterceptingBackBlocksAnOpponentOnTheBall)
{
    struct Row
    {
        unsigned int number;
        Point ball;
        BallStatus status;
        WithoutBallSelection expected;
    };
    const Row rows[] = {
        {3, Point(10, 0), BS_FREE_BALL_OPP, WOBS_BLOCK},          // post <= 5
        {3, Point(10, 0), BS_FREE_BALL_TMM_OPP, WOBS_BLOCK},
        {9, Point(10, 0), BS_FREE_BALL_OPP, WOBS_INTERCEPT},      // forward in their half
        {9, Point(-10, 0), BS_FREE_BALL_OPP, WOBS_BLOCK},         // forward in our half
        {9, Point(-10, 0), BS_FREE_BALL_TMM_OPP, WOBS_INTERCEPT}, // only posts up to 5
        {3, Point(10, 0), BS_FREE_BALL_TMM, WOBS_INTERCEPT},
    };
    for (const Row& row : rows)
    {
        useAgent(row.number);
        placeAgentAndBall(Point(row.ball.x - 6, row.ball.y + 1), 0.0f, row.ball);
        opponent(9, Point(row.ball.x + 1.5f, row.ball.y));
        finishScene(row.status);
        const auto groupWorks = makeGroupWorks();
        // A teammate's say named the agent: it goes for the ball, and may change that.
        wm->setCurTime(90);
        groupWorks->setInterceptNumByPassSay(row.number);
        // The say is now 10 cycles old, past the 5 for which the agent's own number is held.
        wm->setCurTime(100);
        EXPECT_EQ(groupWorks->getWithoutBallSelection(*library), row.expected)
            << "number " << row.number << " ball " << row.ball << " status " << row.status;
    }
}

TEST_F(GroupWorksTest, BackBlocksAnOpponentComingAtItsPlace)
{
    useAgent(2);
    placeAgentAndBall(Point(-30, 0), 0.0f, Point(-20, 0));
    finishScene(BS_KICKABLE_OPP);
    // The opponent with the ball just beside the agent's place (which follows the ball),
    // the agent a little ahead of the ball.
    Point ball(-20, 0);
    Point home = library->positioning->getHomePoint(2);
    // The home point moves with the ball, and the ball is placed by the home point, so one placing
    // is not enough. Each round puts the ball 2 m off the last home in x and y and asks again,
    // letting the two settle.
    for (int i = 0; i < 4; ++i)
    {
        ball = Point(home.x + 2, home.y + 2);
        placeAgentAndBall(Point(ball.x + 3, ball.y), 180.0f, ball);
        opponent(9, Point(ball.x - 0.7f, ball.y));
        finishScene(BS_KICKABLE_OPP);
        home = library->positioning->getHomePoint(2);
    }
    // If the rounds have not settled, the opponent is not at the agent's place and the
    // expectations below would test another situation, so the test stops here.
    ASSERT_LT(ball.y - home.y, 6) << "home " << home << " ball " << ball;

    const auto groupWorks = makeGroupWorks();
    MainLogCapture log;
    EXPECT_EQ(groupWorks->getWithoutBallSelection(*library), WOBS_BLOCK) << "home " << home;
    EXPECT_TRUE(log.contains("Plivex2005 intelligent su..1 "));
    EXPECT_TRUE(log.contains("GroupWorks::getWithoutBallSelection > return: WOBS_BLOCK"));

    // Not while teammate 7 is the one going for the ball.
    groupWorks->setInterceptNumByPassSay(7);
    EXPECT_EQ(groupWorks->getWithoutBallSelection(*library), WOBS_DEFENSE);
}

// A suggestion counts at once if it comes from the current interceptor or the agent, or names the
// agent. Otherwise the two teammates' deviations are compared: 8 replaces 4 (deviation 1.0) when
// it has 0.2 but not when it has 1.5. At 3.0 it is too poorly seen to compare, and the suggestion
// is taken.
TEST_F(GroupWorksTest, HeardSuggestionIsAdoptedFromTheRightSender)
{
    struct Row
    {
        const char* name;
        unsigned int current; // from a pass say at time 90
        unsigned int sender;
        unsigned int suggested;
        float suggestedDeviation; // of full teammate `suggested`
        unsigned int expected;
    };
    const Row rows[] = {
        {"from the current interceptor", 4, 4, 8, 0.5f, 8},
        {"from the agent itself", 4, 5, 8, 0.5f, 8},
        {"naming the agent", 4, 9, 5, 0.5f, 5},
        {"naming a teammate not well seen", 4, 9, 8, 3.0f, 8},
        {"naming a better seen teammate", 4, 9, 8, 0.2f, 8},
        {"naming a worse seen teammate", 4, 9, 8, 1.5f, 4},
        {"naming nobody", 4, 9, 0, 0.5f, 4},
    };
    for (const Row& row : rows)
    {
        useAgent(5);
        placeAgentAndBall(Point(0, 0), 0.0f, Point(3, 0));
        placePlayer(wm->setFullPlayer(TI_TMM, 3), Point(-5, 0), 1.0f, 100); // number 4
        // Skips 0, which would give index -1 or wrap round, and 5, because the agent is no
        // teammate to be placed in that list.
        if (row.suggested >= 1 && row.suggested <= 11 && row.suggested != 5)
            placePlayer(wm->setFullPlayer(TI_TMM, row.suggested - 1), Point(-5, 5),
                        row.suggestedDeviation, 100);
        const auto groupWorks = makeGroupWorks();
        wm->setCurTime(90);
        groupWorks->setInterceptNumByPassSay(row.current);
        wm->setCurTime(100);
        groupWorks->changeInterceptNumByHear(row.sender, row.suggested);
        EXPECT_EQ(groupWorks->getInterceptNum(), row.expected) << row.name;
        // Hearing a suggestion changes the number but not the say time, so it does not extend the
        // hold that the pass say began.
        EXPECT_EQ(groupWorks->getSayTime(), 90u) << row.name;
    }
}

// The weight is 100 less the distance in metres and 0.15 per degree the player must turn. Ten
// metres straight ahead gives 90; the same distance at a right angle gives 100 - 10 - 13.5 = 76.5.
TEST_F(GroupWorksTest, BlockWeightFallsWithDistanceAndAngle)
{
    const auto groupWorks = makeGroupWorks();
    Player& player = teammate(4, Point(-40, 0));
    EXPECT_NEAR(groupWorks->getBlockWeight(Point(-30, 0), player), 90.0f, 1e-4f);
    // Only the place is changed; the player still faces 0 degrees, so the block point now lies 90
    // degrees to its side.
    player.setPos() = Vector(-30, 10);
    EXPECT_NEAR(groupWorks->getBlockWeight(Point(-30, 0), player), 100 - 10 - 0.15f * 90, 1e-3f);
}

// These names appear in the main log, as in the lines that other tests here search for, so a
// renamed or reordered enumerator shows up at once.
TEST(WithoutBallSelectionPrinterTest, WritesEnumeratorNames)
{
    const struct
    {
        WithoutBallSelection selection;
        const char* name;
    } rows[] = {
        {WOBS_LOOKFORBALL, "WOBS_LOOKFORBALL"}, {WOBS_BLOCK, "WOBS_BLOCK"},
        {WOBS_INTERCEPT, "WOBS_INTERCEPT"},     {WOBS_POSITIONING, "WOBS_POSITIONING"},
        {WOBS_OFFENSE, "WOBS_OFFENSE"},         {WOBS_DEFENSE, "WOBS_DEFENSE"},
    };
    for (const auto& row : rows)
    {
        std::ostringstream out;
        out << row.selection;
        EXPECT_EQ(out.str(), row.name);
    }
}

TEST(WithoutBallSelectionPrinterDeathTest, OutOfRangeValueStopsTheProcess)
{
    std::ostringstream out;
    // The value after the six selections, the first that has no name to print.
    const WithoutBallSelection bad = static_cast<WithoutBallSelection>(6);
    // The statement runs in a child process, so its exit does not end the test program. The text
    // is a regular expression matched against the child's standard error, which is why the
    // brackets and the full stop are escaped.
    EXPECT_EXIT(out << bad, ::testing::ExitedWithCode(1),
                "Assertion failed: \\(0\\), file GroupWorks, function std::ostream& "
                "operator<<\\(std::ostream&, const WithoutBallSelection&\\)\\.");
}

} // namespace
} // namespace rolestest
