// The rule-based decisions outside play-on (set plays, kick-off, the goalkeeper's walk
// after a catch, the penalty shoot-out) and the goalkeeper's choice between intercepting
// and keeping its place.

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "decision/GoalieDecision.h"
#include "decision/NonPlayOnDecision.h"
#include "decision/PenaltyDecision.h"
#include "foundation/Config.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigGroup.h"
#include "foundation/SExpression.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TackleCommand.h"
#include "protocol/TurnCommand.h"
#include "skills/DashNormalGotoPoint.h"
#include "skills/TurnToPoint.h"
#include "support/WithBallScene.h"

namespace
{

using withballtest::WithBallScene;

class PlayModeDecisions : public WithBallScene
{
protected:
    // Our player `number` (the goalkeeper for 1) at `agent`, the ball still at `ball`.
    void setUpPlayer(unsigned number, Point agent, Point ball, PlayMode mode)
    {
        makeWorldModel(SIDE_LEFT, number);
        scene().setPlayMode(mode);
        wm->setBody().setGoalie(number == 1);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        placeAgentAndBall(agent, 0.0f, ball, BS_NONE);
        wm->setCurCycle(100);
    }

    const MoveCommand* asMove(const Command* command) { return dynamic_cast<const MoveCommand*>(command); }
};

TEST_F(PlayModeDecisions, DesignatedKickerFollowsTheBallsPlace)
{
    struct Row { Point ball; unsigned kicker; };
    const Row rows[] = {
        {{-40.0f, 10.0f}, 1}, {{-40.0f, 16.0f}, 4}, {{-36.0f, -15.0f}, 1}, {{0.0f, 0.0f}, 4},
        {{0.1f, -0.1f}, 7},   {{0.1f, 0.0f}, 6},    {{-10.0f, 21.0f}, 5},  {{-10.0f, 20.9f}, 4},
        {{-10.0f, -21.0f}, 3}, {{-10.0f, -21.1f}, 2},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NonPlayOnDecision::designatedKicker(row.ball), row.kicker)
            << "ball " << row.ball.x << ", " << row.ball.y;
}

TEST_F(PlayModeDecisions, KickOffPlacesAndLookingAroundNearTheBall)
{
    setUpPlayer(9, Point(-20.0f, 0.0f), Point(0.0f, 0.0f), BEFORE_KICK_OFF);
    NonPlayOnDecision decision(wm.get());
    EmptyCommand none(AT_NONE);
    library->lastBodyCycleCommand = &none;
    decision.decide(form, *library);
    const MoveCommand* move = asMove(decision.peekCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getX(), -1.0f);
    EXPECT_FLOAT_EQ(move->getY(), 0.01f);
    EXPECT_EQ(move->getCreator(), AT_NONE);

    // Within a metre of the ball the player turns to look around instead.
    placeAgentAndBall(Point(-0.5f, 0.0f), 90.0f, Point(0.0f, 0.0f), BS_NONE);
    wm->setCurCycle(101);
    decision.decide(form, *library);
    EXPECT_NE(dynamic_cast<const TurnCommand*>(decision.peekCommand()), nullptr);
}

TEST_F(PlayModeDecisions, SetPlayCountRestartsAfterAGapOfThreeCycles)
{
    setUpPlayer(9, Point(-20.0f, 0.0f), Point(0.0f, 0.0f), BEFORE_KICK_OFF);
    NonPlayOnDecision decision(wm.get());
    const unsigned cycles[] = {100, 101, 103, 106};
    const int counts[] = {1, 2, 3, 1};
    for (unsigned i = 0; i < 4; ++i)
    {
        wm->setCurCycle(cycles[i]);
        decision.decide(form, *library);
        EXPECT_EQ(decision.getSetPlayCount(), counts[i]) << "cycle " << cycles[i];
    }
}

// The server's drop time bounds every wait of a set play so that the kick comes 20 cycles
// before the drop; where the drop leaves room (or never comes: 0) the waits keep their
// full length.
TEST_F(PlayModeDecisions, SetPlayWaitsEndBeforeTheServerDropsTheBall)
{
    constexpr int NEVER = INT_MAX;
    struct Row { unsigned drop; int lookAround; int goalieTurns; int goalieMoves; int backupAfter; };
    const Row rows[] = {
        {0, 139, 162, 170, NEVER}, {200, 139, 162, 170, 120}, {250, 139, 162, 170, 170},
        {180, 139, 150, 158, 100}, {100, 75, 70, 78, 20},      {50, 25, 20, 28, 0},
        {25, 0, 0, 3, 0},          {20, -5, 0, -2, 0},
    };
    for (const Row& row : rows)
    {
        const NonPlayOnDecision::SetPlayLimits limits = NonPlayOnDecision::setPlayLimits(row.drop);
        EXPECT_EQ(limits.lookAround, row.lookAround) << "drop " << row.drop;
        EXPECT_EQ(limits.goalieTurns, row.goalieTurns) << "drop " << row.drop;
        EXPECT_EQ(limits.goalieMoves, row.goalieMoves) << "drop " << row.drop;
        EXPECT_EQ(limits.backupAfter, row.backupAfter) << "drop " << row.drop;
    }
}

// A free kick, a kick-in and a goal kick with the kicker at the ball: it looks around, then
// passes or clears, at the full count when the drop time allows it and early enough
// otherwise.
TEST_F(PlayModeDecisions, KickerTakesTheSetPlayWithinTheDropTime)
{
    struct SetPlay { const char* name; PlayMode mode; unsigned number; Point agent; Point ball; };
    const SetPlay setPlays[] = {
        {"free kick", FREE_KICK, 7, {10.0f, -10.0f}, {10.4f, -10.0f}},
        {"kick-in", KICK_IN, 6, {20.0f, 33.6f}, {20.0f, 34.0f}},
        {"goal kick", GOAL_KICK, 3, {-47.4f, -5.0f}, {-47.0f, -5.0f}},
    };
    struct Drop { const char* value; int kickAt; };
    const Drop drops[] = {{"0", 140}, {"200", 140}, {"100", 76}, {"50", 26}};
    for (const SetPlay& play : setPlays)
        for (const Drop& drop : drops)
        {
            SCOPED_TRACE(std::string(play.name) + ", drop_ball_time " + drop.value);
            setUpPlayer(play.number, play.agent, play.ball, play.mode);
            ASSERT_TRUE(wm->initServerParam(*SExpression::parse(std::string("(server_param (drop_ball_time ") + drop.value + "))")));
            NonPlayOnDecision decision(wm.get());
            EmptyCommand none(AT_NONE);
            library->lastBodyCycleCommand = &none;
            int kickAt = 0;
            for (int count = 1; count <= 200 && kickAt == 0; ++count)
            {
                wm->setCurCycle(100 + count);
                decision.decide(form, *library);
                const Command* command = decision.peekCommand();
                ASSERT_NE(command, nullptr) << "decision " << count;
                if (command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                    kickAt = count;
                else
                    EXPECT_NE(dynamic_cast<const TurnCommand*>(command), nullptr) << "decision " << count;
            }
            EXPECT_EQ(kickAt, drop.kickAt);
        }
}

// A whole free kick without noise: each decision's command moves the designated kicker by
// its own motion model, the ball stays on its spot, the server drops it after 100 cycles.
// Wherever the kicker starts near the ball (0.4 to 1.2 m, the ball ahead, aside or behind,
// facing around the final direction of its run, 50 degrees, or elsewhere) and whether or
// not it is short of stamina, it reaches the ball and kicks before decision 80.
TEST_F(PlayModeDecisions, KickerNearTheBallReachesItAndKicksBeforeTheDrop)
{
    const Point ball(10.0f, -10.0f); // player 7's free kick
    const float bearings[] = {0.0f, 45.0f, 50.0f, 55.0f, 130.0f, 180.0f, -90.0f}; // of the ball, from the agent
    const float facings[] = {0.0f, 40.0f, 45.0f, 50.0f, 55.0f, 60.0f, 180.0f};
    const float staminas[] = {8000.0f, 4000.0f}; // above and below the run's low-stamina limit
    for (int tenths = 4; tenths <= 12; ++tenths)
        for (float bearing : bearings)
            for (float facing : facings)
                for (float stamina : staminas)
                {
                    const float distance = tenths / 10.0f;
                    Vector offset;
                    offset.setAsPolar(distance, bearing);
                    const Point agent(ball.x - offset.getX(), ball.y - offset.getY());
                    setUpPlayer(7, agent, ball, PLAY_ON);
                    setStamina(stamina);
                    placeAgentAndBall(agent, facing, ball, BS_NONE);
                    ASSERT_TRUE(wm->initServerParam(*SExpression::parse("(server_param (drop_ball_time 100))")));
                    wm->setCurTime(0);
                    ASSERT_TRUE(wm->parseHear(*SExpression::parse("(hear 100 referee free_kick_l)")));
                    NonPlayOnDecision decision(wm.get());
                    EmptyCommand none(AT_NONE);
                    library->lastBodyCycleCommand = &none;
                    int kickAt = 0;
                    for (int count = 1; count < 100 && kickAt == 0; ++count)
                    {
                        wm->setCurTime(count);
                        wm->setCurCycle(100 + count);
                        decision.decide(form, *library);
                        const Command* command = decision.peekCommand();
                        ASSERT_NE(command, nullptr);
                        if (command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                            kickAt = count;
                        Body& body = wm->setBody();
                        body.simulateByAction(command, false);
                        body.simulateByDynamics(false);
                        placeBall(ball, Vector(0.0f, 0.0f));
                    }
                    EXPECT_TRUE(kickAt > 0 && kickAt < 80)
                        << "distance " << tenths << " dm, ball bearing " << bearing << ", facing " << facing
                        << ", stamina " << stamina << ": kicks at decision " << kickAt << " (0: never)";
                }
}

// A decision count that falls behind the set play's cycles (the agent decides only every
// fourth cycle, so the look-around count restarts each time) counts the cycles since the
// referee's call instead: the kick still comes 20 cycles before the drop.
TEST_F(PlayModeDecisions, SetPlayCyclesOvertakeALaggingCount)
{
    struct Row { const char* name; unsigned number; Point agent; Point ball; unsigned kickAtCycle; };
    const Row rows[] = {
        {"kicker", 7, {10.0f, -10.0f}, {10.4f, -10.0f}, 76},
        {"goalkeeper after a catch", 1, {-45.0f, 0.0f}, {-44.5f, 0.0f}, 80},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        setUpPlayer(row.number, row.agent, row.ball, PLAY_ON);
        ASSERT_TRUE(wm->initServerParam(*SExpression::parse("(server_param (drop_ball_time 100))")));
        wm->setCurTime(0);
        ASSERT_TRUE(wm->parseHear(*SExpression::parse("(hear 100 referee free_kick_l)")));
        NonPlayOnDecision decision(wm.get());
        MoveCommand caught(AT_GOALIE_CATCH, Point(0, 0));
        TurnCommand walking(AT_GOALIE_MOVE, 0.0f);
        EmptyCommand none(AT_NONE);
        library->lastBodyCycleCommand = row.number == 1 ? static_cast<Command*>(&caught) : &none;
        unsigned kickAt = 0;
        for (unsigned time = 0; time <= 100 && kickAt == 0; time += 4)
        {
            wm->setCurTime(time);
            wm->setCurCycle(100 + time);
            decision.decide(form, *library);
            const Command* command = decision.peekCommand();
            ASSERT_NE(command, nullptr) << "cycle " << time;
            if (command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                kickAt = time;
            if (row.number == 1)
                library->lastBodyCycleCommand = &walking;
        }
        EXPECT_EQ(kickAt, row.kickAtCycle);
    }
}

// The designated kicker may not come (too far, short of stamina, or it sees the ball on the
// other side of a boundary of the kicker table): 20 cycles into a free kick or goal kick
// the server drops after 100, the field player nearest the ball in its own view goes to it
// as well, also when the goalkeeper is nearer; with a field player nearer, a server that
// never drops, or a call the server ends itself (offside), it keeps its place.
TEST_F(PlayModeDecisions, NearestFieldPlayerBacksUpTheDesignatedKicker)
{
    enum Nearer { NOBODY, FIELD_PLAYER, GOALKEEPER };
    struct Row { const char* name; const char* call; const char* drop; Nearer nearer; unsigned time; bool runs; };
    const Row rows[] = {
        {"free kick, before the backup starts", "free_kick_l", "100", NOBODY, 19, false},
        {"free kick, backup", "free_kick_l", "100", NOBODY, 20, true},
        {"free kick, a field player nearer", "free_kick_l", "100", FIELD_PLAYER, 20, false},
        {"free kick, no drop", "free_kick_l", "0", NOBODY, 150, false},
        {"goal kick, backup", "goal_kick_l", "100", NOBODY, 20, true},
        {"goal kick, the goalkeeper nearer", "goal_kick_l", "100", GOALKEEPER, 20, true},
        {"offside, never dropped", "offside_l", "50", NOBODY, 20, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Player 2 three metres from the ball; the designated kicker is 7 (free kick,
        // offside) or 4 (goal kick).
        const bool goalKick = std::string(row.call) == "goal_kick_l";
        const Point ball = goalKick ? Point(-47.0f, 9.0f) : Point(10.0f, -10.0f);
        const Point agent(ball.x - 3.0f, ball.y);
        setUpPlayer(2, agent, ball, PLAY_ON);
        ASSERT_TRUE(wm->initServerParam(*SExpression::parse(std::string("(server_param (drop_ball_time ") + row.drop + "))")));
        if (row.nearer == FIELD_PLAYER)
            placeFull(TI_TMM, 8, Point(ball.x + 1.0f, ball.y), 0.0f);
        else if (row.nearer == GOALKEEPER)
            placeFull(TI_TMM, 1, Point(ball.x - 1.0f, ball.y), 0.0f, true);
        wm->setCurTime(0);
        ASSERT_TRUE(wm->parseHear(*SExpression::parse(std::string("(hear 100 referee ") + row.call + ")")));
        NonPlayOnDecision decision(wm.get());
        EmptyCommand none(AT_NONE);
        library->lastBodyCycleCommand = &none;
        wm->setCurTime(row.time);
        wm->setCurCycle(100 + row.time);
        decision.decide(form, *library);
        ASSERT_NE(decision.peekCommand(), nullptr);
        const std::unique_ptr<Command> toBall(
            goalKick ? DashNormalGotoPoint(AT_NONE, wm->getBall().getPos(), 0.3f, wm->getBody(), 98).getCommand()
                     : DashNormalGotoPoint(AT_NONE, wm->getBall().getPos(), 0.3f, wm->getBody(), 50, 98).getCommand());
        EXPECT_EQ(decision.peekCommand()->toString() == toBall->toString(), row.runs) << decision.peekCommand()->toString();
    }
}

// A player at the ball looks around before it kicks or takes its place. Where the server
// drops the ball after 100 cycles (kick-offs and the free kicks) the look-around ends by
// decision 75; before the kick-off, after a goal, and in the calls the server ends itself
// (offside, back pass, free-kick fault) it keeps its full 139 decisions.
TEST_F(PlayModeDecisions, LookAroundIsCutOnlyWhereTheServerDropsTheBall)
{
    struct Row { const char* name; PlayMode mode; int lastTurn; };
    const Row rows[] = {
        {"free kick", FREE_KICK, 75},          {"their kick-off", KICK_OFF_OPP, 75},
        {"offside", OFFSIDE, 139},             {"back pass", BACK_PASS, 139},
        {"free-kick fault", FREE_KICK_FAULT, 139}, {"before the kick-off", BEFORE_KICK_OFF, 139},
        {"after their goal", GOAL_OPP, 139},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Player 7 0.4 m from the ball: the free kicks' kicker, or beside the centre spot.
        const bool centre = row.mode == KICK_OFF_OPP || row.mode == BEFORE_KICK_OFF || row.mode == GOAL_OPP;
        const Point ball = centre ? Point(0.0f, 0.0f) : Point(10.4f, -10.0f);
        setUpPlayer(7, Point(ball.x - 0.4f, ball.y), ball, row.mode);
        ASSERT_TRUE(wm->initServerParam(*SExpression::parse("(server_param (drop_ball_time 100))")));
        NonPlayOnDecision decision(wm.get());
        EmptyCommand none(AT_NONE);
        library->lastBodyCycleCommand = &none;
        int lastTurn = 0;
        for (int count = 1; count <= 200 && lastTurn == 0; ++count)
        {
            wm->setCurCycle(100 + count);
            decision.decide(form, *library);
            const Command* command = decision.peekCommand();
            ASSERT_NE(command, nullptr) << "decision " << count;
            // The look-around turns to (50, 0) in even cycles and one metre ahead in odd ones.
            const Point target = (100 + count) % 2 == 0 ? Point(50.0f, 0.0f) : Point(ball.x - 0.4f + 1.0f, ball.y);
            const std::unique_ptr<Command> look(TurnToPoint(AT_NONE, target, wm->getBody(), 0).getCommand());
            if (command->toString() != look->toString() || command->getCreator() != AT_NONE)
                lastTurn = count - 1;
        }
        EXPECT_EQ(lastTurn, row.lastTurn);
    }
}

// After a catch the goalkeeper turns where it caught the ball (in its goal: no move out to
// (-40, 15)), moves to its kicking place, waits there and kicks; the drop time shortens the
// turning.
TEST_F(PlayModeDecisions, GoalkeeperWalksThroughItsSequenceAfterACatch)
{
    struct Drop { const char* value; int turnsUpTo; int movesUpTo; };
    const Drop drops[] = {{"0", 162, 170}, {"200", 162, 170}, {"100", 70, 78}, {"50", 20, 28}};
    for (const Drop& drop : drops)
    {
        SCOPED_TRACE(std::string("drop_ball_time ") + drop.value);
        setUpPlayer(1, Point(-45.0f, 0.0f), Point(-44.5f, 0.0f), FREE_KICK);
        ASSERT_TRUE(wm->initServerParam(*SExpression::parse(std::string("(server_param (drop_ball_time ") + drop.value + "))")));
        NonPlayOnDecision decision(wm.get());
        MoveCommand caught(AT_GOALIE_CATCH, Point(0, 0));
        library->lastBodyCycleCommand = &caught;
        decision.decide(form, *library);
        const Command* first = decision.peekCommand();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(asMove(first), nullptr) << first->toString();
        EXPECT_NE(dynamic_cast<const TurnCommand*>(first), nullptr) << first->toString();
        EXPECT_EQ(first->getCreator(), AT_GOALIE_MOVE);
        EXPECT_EQ(decision.getGoalieHoldCount(), 0);

        // The look-around never holds the goalkeeper once it walks.
        TurnCommand walking(AT_GOALIE_MOVE, 0.0f);
        library->lastBodyCycleCommand = &walking;
        for (int count = 1; count <= drop.movesUpTo + 1; ++count)
        {
            wm->setCurCycle(100 + count);
            decision.decide(form, *library);
            const Command* command = decision.peekCommand();
            ASSERT_NE(command, nullptr) << "count " << count;
            // One move to the kicking place (the server allows two moves with the caught
            // ball), then turns until the kick.
            if (count <= drop.turnsUpTo || (count > drop.turnsUpTo + 1 && count <= drop.movesUpTo))
                EXPECT_NE(dynamic_cast<const TurnCommand*>(command), nullptr) << "count " << count;
            else if (count == drop.turnsUpTo + 1)
            {
                ASSERT_NE(asMove(command), nullptr) << "count " << count;
                EXPECT_FLOAT_EQ(asMove(command)->getX(), -42.0f);
                EXPECT_FLOAT_EQ(asMove(command)->getY(), -18.0f);
            }
            else
                EXPECT_TRUE(command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                    << "creator " << command->getCreator();
        }
    }
}

// Offside, free-kick fault and back pass are called on us: the opponents kick. The player
// the kicker table names for the ball's place takes its place instead of running to the
// ball (the goalkeeper for a ball in our box, player 7 in their half); in our own free kick
// it runs.
TEST_F(PlayModeDecisions, InTheirFreeKickAfterOurFaultTheDesignatedKickerKeepsItsPlace)
{
    struct Row { const char* name; PlayMode mode; unsigned number; Point ball; bool runs; };
    const Row rows[] = {
        {"offside, goalkeeper", OFFSIDE, 1, {-45.0f, 5.0f}, false},
        {"free-kick fault, goalkeeper", FREE_KICK_FAULT, 1, {-45.0f, 5.0f}, false},
        {"back pass, goalkeeper", BACK_PASS, 1, {-45.0f, 5.0f}, false},
        {"offside, field player", OFFSIDE, 7, {10.0f, -10.0f}, false},
        {"back pass, field player", BACK_PASS, 7, {10.0f, -10.0f}, false},
        {"our free kick, goalkeeper", FREE_KICK, 1, {-45.0f, 5.0f}, true},
        {"our free kick, field player", FREE_KICK, 7, {10.0f, -10.0f}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        config["Agent"]["Public"].add("LatestTrick", "false");
        ASSERT_EQ(NonPlayOnDecision::designatedKicker(row.ball), row.number);
        setUpPlayer(row.number, Point(row.ball.x - 3.0f, row.ball.y), row.ball, row.mode);
        NonPlayOnDecision decision(wm.get());
        EmptyCommand none(AT_NONE);
        library->lastBodyCycleCommand = &none;
        decision.decide(form, *library);
        ASSERT_NE(decision.peekCommand(), nullptr);
        const std::unique_ptr<Command> toBall(
            DashNormalGotoPoint(AT_NONE, wm->getBall().getPos(), 0.3f, wm->getBody(), 50, 98).getCommand());
        EXPECT_EQ(decision.peekCommand()->toString() == toBall->toString(), row.runs)
            << decision.peekCommand()->toString();
        if (!row.runs && row.number == 1)
        {
            EXPECT_EQ(decision.peekCommand()->getCreator(), AT_GOALIE_POSITIONING);
        }
    }
}

TEST_F(PlayModeDecisions, GoalKickIsTakenByThreeOrFour)
{
    setUpPlayer(3, Point(-40.0f, -5.0f), Point(-47.0f, 0.0f), GOAL_KICK);
    NonPlayOnDecision decision(wm.get());
    EmptyCommand none(AT_NONE);
    library->lastBodyCycleCommand = &none;
    decision.decide(form, *library);
    const DashCommand* run = dynamic_cast<const DashCommand*>(decision.peekCommand());
    const TurnCommand* turn = dynamic_cast<const TurnCommand*>(decision.peekCommand());
    EXPECT_TRUE(run || turn);
    EXPECT_EQ(decision.peekCommand()->getCreator(), AT_NONE);
}

// Our goal kick as recorded against a strong team (kicker 4 at the ball in the left
// corner of the goal area, its teammates and their forwards where the kicker saw them).
// The ball is not in play until it has left our penalty area and till then our players
// only take their places, so a pass met inside the area rolls out to their forwards at its
// edge: the kick is a pass only when the receiver meets the ball outside the area, else a
// clearance.
TEST_F(PlayModeDecisions, GoalKickPassesOnlyToAReceiverOutsideOurPenaltyArea)
{
    struct Row { const char* name; Point three; ActionType kick; };
    const Row rows[] = {
        {"as recorded: 3 inside the area", {-38.44f, -5.14f}, AT_CLEAR},
        {"3 beyond the area, met inside it", {-34.0f, 0.0f}, AT_CLEAR},
        {"3 wide of the area, met 0.1 m inside its side line", {-40.0f, 22.0f}, AT_CLEAR},
        {"3 beyond the area, met there", {-33.0f, 12.0f}, AT_PASS},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        setUpPlayer(4, Point(-46.65f, 9.07f), Point(-47.06f, 9.10f), GOAL_KICK);
        wm->setBody().setBodyDir(-5.0f);
        ASSERT_TRUE(wm->initServerParam(*SExpression::parse("(server_param (drop_ball_time 100))")));
        // The players as the kicker knew them, refreshed in the cycle of each decision: the
        // two it had not seen for a while (errors over 3 m) were last seen 8 cycles before.
        struct Seen { TeamId team; unsigned number; Point pos; float bodyDir; float error; };
        const Seen seen[] = {
            {TI_TMM, 1, {-45.86f, 0.05f}, 13.0f, 0.12f},   {TI_TMM, 2, {-31.07f, -13.17f}, -53.0f, 1.40f},
            {TI_TMM, 3, row.three, -58.0f, 1.25f},          {TI_TMM, 5, {-39.94f, 24.14f}, 96.0f, 3.27f},
            {TI_TMM, 6, {-19.91f, 22.69f}, 0.0f, 4.44f},    {TI_TMM, 7, {-21.15f, -22.41f}, 0.0f, 1.60f},
            {TI_TMM, 8, {-20.94f, 0.22f}, 109.0f, 2.40f},   {TI_OPP, 6, {-11.23f, -0.41f}, 0.0f, 2.54f},
            {TI_OPP, 7, {-15.54f, -10.36f}, 0.0f, 1.54f},   {TI_OPP, 8, {-16.76f, 11.69f}, 0.0f, 2.46f},
            {TI_OPP, 9, {-32.06f, -7.71f}, 132.0f, 1.33f},  {TI_OPP, 10, {-31.04f, 18.45f}, -150.0f, 4.27f},
            {TI_OPP, 11, {-31.17f, 3.44f}, 160.0f, 2.26f},
        };
        const auto seeScene = [&](unsigned int cycle) {
            wm->setCurCycle(cycle);
            wm->setCurTime(cycle);
            for (const Seen& player : seen)
            {
                placeFull(player.team, player.number, player.pos, player.bodyDir, player.team == TI_TMM && player.number == 1);
                placePlayer(wm->setFullPlayer(player.team, player.number - 1), player.pos, player.error,
                            player.error > 3.0f ? cycle - 8 : cycle);
            }
            placeBall(Point(-47.06f, 9.10f), Vector(0.0f, 0.0f));
            wm->updateCurInterCalculate();
        };

        NonPlayOnDecision decision(wm.get());
        EmptyCommand none(AT_NONE);
        library->lastBodyCycleCommand = &none;
        const Command* kick = nullptr;
        for (int count = 1; count <= 100 && kick == nullptr; ++count)
        {
            seeScene(100 + count);
            decision.decide(form, *library);
            const Command* command = decision.peekCommand();
            ASSERT_NE(command, nullptr) << "decision " << count;
            if (command->getCreator() == AT_PASS || command->getCreator() == AT_CLEAR)
                kick = command;
        }
        ASSERT_NE(kick, nullptr);
        EXPECT_EQ(kick->getCreator(), row.kick);
    }
}

TEST_F(PlayModeDecisions, PenaltyKickerOrderFollowsKickRandomness)
{
    setUpPlayer(6, Point(0.0f, 0.0f), Point(10.0f, 0.0f), PENALTY_SETUP);
    PenaltyDecision decision(wm.get());
    // All of one type: the exchange order gives 11, 10, ..., 2.
    for (unsigned index = 0; index < 10; ++index)
        EXPECT_EQ(decision.selectPlayerkicker(index), 11 - index) << "index " << index;

    // Player 6 of the type with the least kick randomness goes first, the rest keep their order.
    unsigned steadiest = 0;
    for (unsigned type = 1; type < wm->getPlayerTypesNum(); ++type)
        if (wm->getPlayerType(type)["kick_rand"].asFloat()
            < wm->getPlayerType(steadiest)["kick_rand"].asFloat())
            steadiest = type;
    ASSERT_NE(steadiest, 0u);
    wm->setFullPlayer(TI_TMM, 5).setType(static_cast<int>(steadiest), wm->getPlayerType(steadiest));
    const unsigned expected[] = {6, 11, 10, 9, 8, 7, 5, 4, 3, 2};
    for (unsigned index = 0; index < 10; ++index)
        EXPECT_EQ(decision.selectPlayerkicker(index), expected[index]) << "index " << index;
}

TEST_F(PlayModeDecisions, PenaltyRoundsAndPlaces)
{
    // With one type, the first round of ours is kicked by position 1: player 10.
    setUpPlayer(10, Point(0.3f, 0.0f), Point(0.0f, 0.0f), PENALTY_SETUP);
    PenaltyDecision decision(wm.get());
    EXPECT_EQ(decision.selectBallKicker(), 2);
    EXPECT_EQ(decision.getKickerRound(), 1);
    // Standing at the ball the kicker sends no body command.
    decision.decide(0, form, *library);
    EXPECT_EQ(decision.peekCommand(), nullptr);
    EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_CAREFULLY_TO_OPP_GOALIE);

    // Player 7 waits on the circle around the centre spot: it walks towards (-4.951, -0.696).
    setUpPlayer(7, Point(-4.951f, -0.696f), Point(0.0f, 0.0f), PENALTY_SETUP_OPP);
    PenaltyDecision waiting(wm.get());
    waiting.decide(0, form, *library);
    EXPECT_NE(dynamic_cast<const EmptyCommand*>(waiting.peekCommand()), nullptr);
}

// The server lets nobody of a team kick a second time before all eleven have kicked: the
// eleventh round of ours is the goalkeeper's, the twelfth the first field player's again.
TEST_F(PlayModeDecisions, PenaltyEveryEleventhRoundIsTheGoalkeepers)
{
    struct Row { unsigned number; int round; bool designated; };
    // With one type the field players' rounds go 10, 9, ..., 2, 11.
    const Row rows[] = {{10, 1, true}, {10, 11, false}, {10, 12, true}, {11, 10, true}, {11, 21, true},
                        {1, 1, false},  {1, 10, false},  {1, 11, true},   {1, 12, false}, {1, 22, true}};
    for (const Row& row : rows)
    {
        setUpPlayer(row.number, Point(0.0f, 0.0f), Point(10.0f, 0.0f), PENALTY_SETUP);
        PenaltyDecision decision(wm.get());
        int designated = 0;
        for (int round = 1; round <= row.round; ++round)
        {
            scene().setPlayMode(PENALTY_SETUP);
            designated = decision.selectBallKicker();
            scene().setPlayMode(PENALTY_READY);
            decision.selectBallKicker();
        }
        EXPECT_EQ(designated == 2, row.designated) << "player " << row.number << ", round " << row.round;
    }
}

// The shoot-out taker's walk ends inside its own kickable area: with the smallest area of a
// server's player types (0.985 m) a taker that stopped 0.99 m from the ball would wait there
// and never kick.
TEST_F(PlayModeDecisions, PenaltyTakerWalksIntoItsOwnKickableArea)
{
    setUpPlayer(10, Point(0.0f, 0.0f), Point(10.0f, 0.0f), PENALTY_SETUP);
    PenaltyDecision decision(wm.get());
    ASSERT_EQ(decision.selectBallKicker(), 2);
    scene().setPlayMode(PENALTY_READY);
    ConfigGroup smallest = wm->getPlayerType(0);
    smallest.add("kickable_margin", "0.6");
    wm->setBody().setType(0, smallest);
    placeAgentAndBall(Point(9.01f, 0.0f), 0.0f, Point(10.0f, 0.0f), BS_NONE);
    ASSERT_FALSE(wm->isBallKickable());
    decision.decide(0, form, *library);
    ASSERT_NE(decision.peekCommand(), nullptr) << "the taker stops out of reach of the ball";
    EXPECT_EQ(decision.peekCommand()->getCreator(), AT_PENALTY);
}

// The shoot-out's kicks of our goalkeeper, at the ball as the taker and kicking the
// opponents' ball away, go at the server's maximum power.
TEST_F(PlayModeDecisions, PenaltyGoalkeeperKicksAtTheServersMaximumPower)
{
    struct Row { PlayMode mode; Point agent; Point ball; };
    const Row rows[] = {{PENALTY_READY, {-10.5f, 0.0f}, {-10.0f, 0.0f}},
                        {PENALTY_READY_OPP, {-48.0f, 0.0f}, {-47.5f, 0.0f}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        setUpPlayer(1, row.agent, row.ball, row.mode);
        ConfigGroup server = wm->getServerParam();
        server.add("maxpower", "150");
        wm->setBody().setServerParamVars(server);
        PenaltyDecision decision(wm.get());
        decision.decide(0, form, *library);
        const KickCommand* kick = asKick(decision.peekCommand());
        ASSERT_NE(kick, nullptr);
        EXPECT_FLOAT_EQ(kick->getPower(), 150.0f);
    }
}

// Our goalkeeper put at the ball as the taker kicks it at the shoot-out's goal, its own in its
// frame (x = -52.5), beside the middle.
TEST_F(PlayModeDecisions, PenaltyGoalkeeperAtTheBallShootsAtTheShootOutsGoal)
{
    setUpPlayer(1, Point(-10.5f, 0.0f), Point(-10.0f, 0.0f), PENALTY_READY);
    PenaltyDecision decision(wm.get());
    decision.decide(0, form, *library);
    const KickCommand* kick = asKick(decision.peekCommand());
    ASSERT_NE(kick, nullptr);
    EXPECT_FLOAT_EQ(kick->getPower(), 100.0f);
    // From (-10, 0) at (-52.5, 5): 173.3 degrees; the body faces 0.
    EXPECT_NEAR(kick->getDirection(), 173.29f, 0.05f);
}

// Our goalkeeper in the opponents' penalty: it kicks a ball it can both catch and kick away
// from its goal, neither a tackle nor a foul (a foul the server calls on it is the taker's
// goal), and otherwise walks to the ball, before the kick no farther than
// "pen_max_goalie_dist_x" (14) from its goal line.
TEST_F(PlayModeDecisions, PenaltyGoalkeeperKicksTheBallAwayAndStaysNearItsLineBeforeTheKick)
{
    struct Row
    {
        const char* name;
        Point agent;
        Point ball;
        bool kicked;
        const char* expected;  // "kick", "walk" or "wait"
        float kickDirection;   // relative to the body (facing 0)
    };
    const Row rows[] = {
        {"catchable and kickable", {-48.0f, 0.0f}, {-47.5f, 0.0f}, true, "kick", 0.0f},
        {"catchable and kickable before the kick", {-43.0f, 0.0f}, {-42.5f, 0.0f}, false, "kick", 0.0f},
        {"kicked out to the side", {-48.0f, 4.5f}, {-47.5f, 5.0f}, true, "kick", 45.0f},
        {"ball far out, keeper at its farthest", {-38.5f, 5.0f}, {-20.0f, 5.0f}, false, "wait", 0.0f},
        {"ball far out, keeper on its line", {-52.0f, 0.0f}, {-20.0f, 0.0f}, false, "walk", 0.0f},
        {"after the kick it may leave its line", {-38.5f, 5.0f}, {-20.0f, 5.0f}, true, "walk", 0.0f},
        {"ball wide outside the area", {-38.5f, 25.0f}, {-40.0f, 30.0f}, false, "walk", 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        setUpPlayer(1, row.agent, row.ball, PENALTY_READY_OPP);
        wm->setVirtualPlayMode(row.kicked ? PENALTY_TAKEN_OPP : NO_VIRTUAL_PLAY_MODE);
        PenaltyDecision decision(wm.get());
        decision.decide(0, form, *library);
        const Command* command = decision.peekCommand();
        ASSERT_NE(command, nullptr);
        const std::string expected = row.expected;
        EXPECT_EQ(dynamic_cast<const TackleCommand*>(command), nullptr) << command->toString();
        const KickCommand* kick = dynamic_cast<const KickCommand*>(command);
        EXPECT_EQ(kick != nullptr, expected == "kick") << command->toString();
        if (kick != nullptr)
        {
            EXPECT_FLOAT_EQ(kick->getPower(), 100.0f);
            EXPECT_NEAR(kick->getDirection(), row.kickDirection, 0.01f);
            EXPECT_EQ(kick->getCreator(), AT_PENALTY);
        }
        EXPECT_EQ(dynamic_cast<const EmptyCommand*>(command) != nullptr, expected == "wait") << command->toString();
        EXPECT_EQ(form.headDecisionForm.tnMode, TNM_LOOK_CAREFULLY_TO_BALL);
    }
}

TEST_F(PlayModeDecisions, GoalkeeperWatchesTheBallByItsDistance)
{
    struct Row { float ballX; TurnNeckMode mode; };
    const Row rows[] = {{-40.0f, TNM_LOOK_GOALIE_NORMALLY_TO_BALL},
                        {-40.01f, TNM_LOOK_CAREFULLY_TO_BALL},
                        {-20.0f, TNM_LOOK_GOALIE_WIDLLY_TO_BALL}};
    for (const Row& row : rows)
    {
        setUpPlayer(1, Point(-50.0f, 0.0f), Point(row.ballX, 0.0f), PLAY_ON);
        GoalieDecision decision(wm.get());
        decision.decide(0, form, *library);
        EXPECT_EQ(form.headDecisionForm.tnMode, row.mode) << "ball x " << row.ballX;
    }
}

// A shot at our goal that no opponent can kick is the keeper's to catch, also where the
// race of who reaches the ball first finds nobody: the keeper goes for it instead of taking
// its place while the ball goes in.
TEST_F(PlayModeDecisions, TheKeeperGoesForAShotAtOurGoalWhateverTheRaceSays)
{
    config["Agent"]["Public"].add("LatestTrick", "false");
    // A hard shot at the far corner, the keeper standing still and facing the ball.
    setUpPlayer(1, Point(-48.61f, 0.68f), Point(-41.69f, 0.84f), PLAY_ON);
    setStamina(8000.0f);
    wm->setBody().setBodyDir(10.0f);
    placeBall(Point(-41.69f, 0.84f), Vector(-2.43f, -1.43f));
    wm->updateCurInterCalculate();
    ASSERT_TRUE(wm->isOppBallShooted(wm->getBall()));
    ASSERT_FALSE(wm->getCurInterCalculate().existFastestTmmPlayer()) << "the scene needs a race nobody wins";
    GoalieDecision decision(wm.get());
    decision.decide(0, form, *library);
    EXPECT_EQ(decision.getQuickLevel(2), 1) << "goalkeeper intercept enabled";
    EXPECT_EQ(decision.getQuickLevel(4), -1) << "positioning not enabled";
    ASSERT_NE(decision.peekCommand(), nullptr);
    EXPECT_EQ(decision.peekCommand()->getCreator(), AT_GOALIE_INTERCEPT);
}

TEST_F(PlayModeDecisions, OpponentReachUsesAMarginGrowingWithItsDistance)
{
    setUpPlayer(1, Point(-50.0f, 0.0f), Point(-40.0f, 0.0f), PLAY_ON);
    const float radius = wm->getBall().getSize() + wm->getBody().getKickableMargin()
                         + wm->getBody().getSize() + 0.2f;
    struct Row { float beyond; bool reaches; };
    // The opponent stands 10 m from the agent (beyond the ball): margin 0.8.
    const Row rows[] = {{0.79f, true}, {0.81f, false}};
    for (const Row& row : rows)
    {
        const float x = -40.0f + radius + row.beyond;
        setUpPlayer(1, Point(x - 10.0f, 0.0f), Point(-40.0f, 0.0f), PLAY_ON);
        GoalieDecision fresh(wm.get());
        placeFull(TI_OPP, 9, Point(x, 0.0f), 180.0f);
        EXPECT_EQ(fresh.isBallOppKickable(0.2f, 1.5f), row.reaches) << "beyond " << row.beyond;
    }
}

} // namespace
