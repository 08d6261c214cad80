// The penalty shoot-out played through the whole player against FieldSight, the server's side
// of the scene: the setup at each goal for each side (the designated kicker walks to the
// ball), and "penalty_ready" with the server's own choice of taker at the ball (that one
// kicks; the designated kicker it moved away does not go for the ball).

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decision/AdvancedAgent.h"
#include "foundation/SExpression.h"
#include "protocol/SayLayout.h"
#include "protocol/VirtualConnection.h"
#include "support/FieldSight.h"
#include "support/RecordedParameters.h"
#include "support/ShippedConfigFolder.h"

namespace
{

// The player with its runtime's command slots within reach: a cycle's commands as the
// runtime would send them.
class ScenePlayer : public AdvancedAgent
{
public:
    using AdvancedAgent::AdvancedAgent;

    void connectOffline() { connection = std::make_unique<VirtualConnection>(); }

    // The body command, then the neck and view commands of the cycle, marked sent.
    std::string decideCycle()
    {
        bodyDecide(0);
        headDecide();
        sayDecide();
        pointToDecide();
        std::string text;
        for (const std::unique_ptr<Command>* slot : {&bodyCycleCommand, &turnNeckCommand, &changeViewCommand})
            if (*slot)
                text += (*slot)->toString();
        setBodyCycleCommandSent(true);
        setHeadCycleCommandSent(true);
        return text;
    }
};

constexpr const char* TEAM = "Zelvan"; // the shipped Configs/Agent.conf
// With every player of one type the first round of ours is kicked by player 10.
constexpr int FIRST_KICKER = 10;
constexpr int SETUP_CYCLES = 70;      // the server's pen_setup_wait
constexpr int READY_CYCLES = 10;      // its pen_ready_wait: no kick by then loses the round
constexpr int FIRST_CYCLE = 200;

// One shoot-out scene: our side ('l' or 'r') and the goal it is held at.
struct Case
{
    char side;
    char goal;

    std::string name() const
    {
        return std::string(side == 'l' ? "left" : "right") + " team at the " + (goal == 'l' ? "left" : "right")
               + " goal";
    }
    // The goal's x and the spot's, in the server's frame (pen_dist_x 42.5).
    float goalX() const { return goal == 'l' ? -52.5f : 52.5f; }
    float spotX() const { return goal == 'l' ? -10.0f : 10.0f; }
    // A server point in the frame our goalkeeper plays in during the shoot-out. The field is
    // mirrored for our field players when the shoot-out is held at the goal we
    // defend in play, the one of our side's letter, and for our goalkeeper otherwise.
    Point inKeeperFrame(const Point& p) const
    {
        const Point ours = side == 'l' ? Point(p.x, -p.y) : Point(-p.x, p.y);
        const bool keeperMirrored = side != goal;
        return keeperMirrored ? Point(-ours.x, -ours.y) : ours;
    }
};

const Case CASES[] = {{'l', 'l'}, {'l', 'r'}, {'r', 'l'}, {'r', 'r'}};

class ShootOutScene : public ::testing::Test
{
protected:
    void start(const Case& c, int number, const FieldSight::Agent& truth)
    {
        std::vector<std::string> arguments = {"player", "--offline-player"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        player = std::make_unique<ScenePlayer>(static_cast<int>(arguments.size()), argv.data());
        player->connectOffline();
        handle("(init " + std::string(1, c.side) + " " + std::to_string(number) + " before_kick_off)");
        static const RecordedParameters recorded;
        for (const std::string& message : recorded.messages())
            handle(message);
        sight = std::make_unique<FieldSight>(truth, Point(c.spotX(), 0.0f));
    }

    void handle(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(text);
        ASSERT_NE(message, nullptr) << text;
        const std::string_view kind = message->atomAt(0)->asString();
        if (kind == "init")
            player->init(*message);
        else if (kind == "server_param")
            player->serverParam(*message);
        else if (kind == "player_param")
            player->playerParam(*message);
        else if (kind == "player_type")
            player->playerType(*message);
        else if (kind == "sense_body")
            player->senseBody(*message);
        else if (kind == "see")
            player->see(*message);
        else if (kind == "hear")
            player->hear(*message);
    }

    // One cycle: sense_body, the hear messages of the cycle, the see; then the player's
    // commands run on the truth.
    void cycle(int number, const std::vector<std::string>& heard = {})
    {
        handle(sight->senseBody(number));
        for (const std::string& text : heard)
            handle("(hear " + std::to_string(number) + " " + text + ")");
        handle(sight->see(number));
        sight->execute(player->decideCycle());
    }

    // What our goalkeeper says after saving the last round: it has the ball at its feet 5 m in
    // front of the goal, in its own frame.
    std::string keeperSay(const Case& c) const
    {
        const float x = c.goalX() + (c.goalX() < 0.0f ? 5.0f : -5.0f);
        std::string text;
        EXPECT_TRUE(SayLayout::writeRoutineBall(c.inKeeperFrame(Point(x, 2.0f)), 0.0f, 0.0f, 1, true, 0, text));
        return "-50 our 1 \"" + text + "\"";
    }

    ShippedConfigFolder folder{"shoot-out-scene", CONFIGS_DIR};
    std::unique_ptr<ScenePlayer> player;
    std::unique_ptr<FieldSight> sight;
};

// The designated kicker waits near the centre circle with its back to the goal, as after
// walking back there. Throughout the setup our goalkeeper reports the last round's ball at
// its feet, in its own frame: the kicker must not take that for where the ball is.
TEST_F(ShootOutScene, DesignatedKickerWalksToTheBallInTheSetup)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name());
        FieldSight::Agent truth;
        const float away = c.goalX() < 0.0f ? 1.0f : -1.0f; // from the goal towards the centre
        truth.pos = Point(3.0f * away, 4.0f);
        truth.bodyDir = away > 0.0f ? 0.0f : 180.0f;
        start(c, FIRST_KICKER, truth);
        const std::string side(1, c.side);
        const std::string goal(1, c.goal);
        cycle(FIRST_CYCLE - 1, {"referee play_on"});
        const float startDistance = sight->distanceToBall();
        float farthest = startDistance;
        for (int i = 0; i < SETUP_CYCLES; ++i)
        {
            std::vector<std::string> heard;
            if (i == 0)
                heard = {"referee penalty_onfield_" + goal, "referee penalty_setup_" + side};
            else
                heard = {keeperSay(c)};
            cycle(FIRST_CYCLE + i, heard);
            farthest = std::max(farthest, sight->distanceToBall());
        }
        EXPECT_LT(sight->distanceToBall(), 1.5f)
            << "kicker at (" << sight->truth().pos.x << ", " << sight->truth().pos.y << "), the ball at ("
            << sight->ballPos().x << ", 0)";
        EXPECT_LT(farthest, startDistance + 1.0f) << "the kicker walked away from the ball";
        EXPECT_EQ(sight->kicks(), 0);
    }
}

// At "penalty_ready" the server has put player 3 2 m from the ball, since the designated
// kicker (10) was not there, and moved the kicker into the centre circle. Player 3 kicks
// within the server's wait; player 10, seeing player 3 at the ball, does not go for it.
TEST_F(ShootOutScene, PlayerTheServerPutsAtTheBallKicks)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name());
        const float away = c.goalX() < 0.0f ? 1.0f : -1.0f;
        const Point atBall(c.spotX() + 2.0f * away, 0.0f);
        const Point inCircle(8.0f * away, 1.0f);
        const std::string side(1, c.side);
        const std::string goal(1, c.goal);
        struct Role
        {
            int number;
            Point placed;
            int teammate;
            Point teammatePlace;
            bool kicks;
        };
        const Role roles[] = {{3, atBall, FIRST_KICKER, inCircle, true}, {FIRST_KICKER, inCircle, 3, atBall, false}};
        for (const Role& role : roles)
        {
            SCOPED_TRACE("player " + std::to_string(role.number));
            FieldSight::Agent truth;
            truth.pos = Point(4.0f * away, -3.0f);
            truth.bodyDir = away > 0.0f ? 180.0f : 0.0f; // facing the goal
            start(c, role.number, truth);
            cycle(FIRST_CYCLE - 1, {"referee play_on"});
            cycle(FIRST_CYCLE, {"referee penalty_onfield_" + goal, "referee penalty_setup_" + side});
            for (int i = 1; i < 5; ++i)
                cycle(FIRST_CYCLE + i);
            sight->place(role.placed, truth.bodyDir);
            sight->addPlayer(TEAM, role.teammate, role.teammatePlace);
            cycle(FIRST_CYCLE + 5, {"referee penalty_ready_" + side});
            for (int i = 1; i < READY_CYCLES && sight->kicks() == 0; ++i)
                cycle(FIRST_CYCLE + 5 + i);
            if (role.kicks)
                EXPECT_GT(sight->kicks(), 0) << "no kick within " << READY_CYCLES << " cycles of penalty_ready";
            else
            {
                EXPECT_EQ(sight->kicks(), 0);
                const Point& now = sight->truth().pos;
                EXPECT_LT(std::hypot(now.x - role.placed.x, now.y - role.placed.y), 1.0f)
                    << "went for the ball: now at (" << now.x << ", " << now.y << ")";
            }
        }
    }
}

} // namespace
