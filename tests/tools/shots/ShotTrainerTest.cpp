#include "tools/shots/ShotTrainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/Connection.h"

namespace
{

// Keeps what the trainer sends.
class RecordingConnection : public Connection
{
public:
    bool init() override { return true; }
    using Connection::send;
    void send(const std::string& text) override { sent.push_back(text); }
    int receive(std::string&) override { return 0; }

    std::vector<std::string> sent;
};

void steps(ShotTrainer& trainer, int from, int count)
{
    for (int cycle = from; cycle < from + count; ++cycle)
        trainer.onMessage("(see_global " + std::to_string(cycle) + " ((b) 0 0 0 0))");
}

// Paced by the server's steps: the ball lies still in the opponents' free kick for the
// still steps, then is shot with play_on; a call of the referee ends the flight a few steps
// later, the flight time otherwise. The keeper is put in front of its goal as the first ball
// is laid and as the ball after a goal or a ball out of play is, and on the bisector as the
// ball is shot.
TEST(ShotTrainer, LaysTheBallStillThenShootsAndMovesOnAfterTheCallOrTheFlight)
{
    RecordingConnection connection;
    std::ostringstream record;
    ShotTrainer::Settings settings;
    settings.team = "Ours";
    settings.stillSteps = 3;
    settings.flightSteps = 5;
    settings.afterCallSteps = 2;
    settings.settleSteps = 2;
    settings.bisector = true;
    settings.placeKeeper = true;
    ShotTrainer trainer(connection, {Shot{4, -40, 0, -2.5, 0.3}, Shot{7, -36.5, -8, -2.5, 0.6}}, settings, record);

    trainer.start();
    steps(trainer, 0, 3);  // nothing before the init reply
    trainer.onMessage("(init ok)");
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"(init (version 13.1))", "(eye on)", "(ear on)"}));
    connection.sent.clear();

    steps(trainer, 0, 2);
    EXPECT_EQ(connection.sent,
              (std::vector<std::string>{"(move (ball) -40.00 0.00 0.00 0.00 0.00)", "(change_mode free_kick_r)",
                                        "(move (player Ours 1) -50.00 0.00 0.00 0 0)", "(recover)"}));
    connection.sent.clear();
    steps(trainer, 1, 2);
    EXPECT_TRUE(connection.sent.empty());
    steps(trainer, 3, 1);
    ASSERT_EQ(connection.sent.size(), 3u);
    // On the goal's centre line, facing the ball (direction 0, perhaps printed as -0.00).
    EXPECT_EQ(connection.sent[0].rfind("(move (player Ours 1) -51.00 ", 0), 0u) << connection.sent[0];
    EXPECT_NE(connection.sent[0].find("0.00 0 0)"), std::string::npos) << connection.sent[0];
    EXPECT_EQ(connection.sent[1], "(move (ball) -40.00 0.00 0.00 -2.50 0.30)");
    EXPECT_EQ(connection.sent[2], "(change_mode play_on)");
    connection.sent.clear();

    // Called in the second step of the flight: two more steps, then the next shot.
    steps(trainer, 4, 1);
    trainer.onMessage("(hear referee 5 play_on)");
    trainer.onMessage("(hear referee 5 goal_r_1)");
    steps(trainer, 5, 1);
    EXPECT_TRUE(connection.sent.empty());
    steps(trainer, 6, 1);
    // The ball is laid before the free kick is called: the server clears the circle round the
    // shot's spot, not round where the last shot left the ball (the keeper's hands after a
    // catch, which pushed it 9.15 m off).
    EXPECT_EQ(connection.sent,
              (std::vector<std::string>{"(move (ball) -36.50 -8.00 0.00 0.00 0.00)", "(change_mode free_kick_r)",
                                        "(move (player Ours 1) -50.00 0.00 0.00 0 0)", "(recover)"}));
    connection.sent.clear();

    // No call: the flight ends after its five steps, and the last shot ends the run.
    steps(trainer, 7, 3);
    connection.sent.clear();
    steps(trainer, 10, 4);
    EXPECT_FALSE(trainer.finished());
    steps(trainer, 14, 1);
    EXPECT_TRUE(trainer.finished());
    EXPECT_EQ(connection.sent.back(), "(bye)");
    EXPECT_EQ(record.str(), "shot 1 line 4 cycle 3\nend 1 cycle 6 called\nshot 2 line 7 cycle 9\nend 2 cycle 14 timed_out\n");
}

// The keeper starts the shot after a goal or a ball out of play where it started the first one
// (the restart moved it), and only that shot; nothing else the referee calls moves it, and
// without placeKeeper nothing does.
TEST(ShotTrainer, PutsTheKeeperBackAfterAGoalOrAnOutOnly)
{
    const std::string place = "(move (player Ours 1) -50.00 0.00 0.00 0 0)";
    struct Case
    {
        const char* call;
        bool placeKeeper;
        bool placed;
    };
    const Case cases[] = {
        {"goal_r_1", true, true},
        {"goal_l_2", true, true},
        {"goalie_catch_ball_l", true, false},
        {"goal_kick_l", true, true},
        {"corner_kick_r", true, true},
        {"kick_in_r", true, true},
        {"free_kick_l", true, false},
        {"goal_r_1", false, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(std::string(row.call) + (row.placeKeeper ? " placing" : " not placing"));
        RecordingConnection connection;
        std::ostringstream record;
        ShotTrainer::Settings settings;
        settings.stillSteps = 1;
        settings.flightSteps = 5;
        settings.afterCallSteps = 1;
        settings.settleSteps = 1;
        settings.placeKeeper = row.placeKeeper;
        ShotTrainer trainer(connection, {Shot{1, -47, 0, -1.2, 0}, Shot{2, -47, 1, -1, 0.9}, Shot{3, -47, 3, -0.7, -1.1}},
                            settings, record);
        trainer.start();
        trainer.onMessage("(init ok)");
        steps(trainer, 0, 2);  // the first ball laid, then shot
        connection.sent.clear();
        // The call, in play_on's step; one step later the next ball is laid.
        trainer.onMessage("(hear referee 2 play_on)");
        trainer.onMessage(std::string("(hear referee 2 ") + row.call + ")");
        steps(trainer, 2, 1);
        ASSERT_GE(connection.sent.size(), 2u);
        EXPECT_EQ(connection.sent[1], "(change_mode free_kick_r)");
        EXPECT_EQ(std::count(connection.sent.begin(), connection.sent.end(), place), row.placed ? 1 : 0);
        // A catch ends the second shot: the third finds the keeper where it caught.
        steps(trainer, 3, 1);
        connection.sent.clear();
        trainer.onMessage("(hear referee 4 goalie_catch_ball_l)");
        steps(trainer, 4, 1);
        ASSERT_GE(connection.sent.size(), 2u);
        EXPECT_EQ(connection.sent[1], "(change_mode free_kick_r)");
        EXPECT_EQ(std::count(connection.sent.begin(), connection.sent.end(), place), 0);
    }
}

TEST(ShotTrainer, BisectorPlaceLiesBetweenThePostsOnTheBallsSide)
{
    EXPECT_NEAR(ShotTrainer::bisectorY(-40.0, 0.0), 0.0, 1e-9);
    // Worked out by hand: from (-43.72, -5.07) the posts lie at 125.99 and -167.54 degrees,
    // the bisector at 159.23 crosses x = -51 at y -2.31.
    EXPECT_NEAR(ShotTrainer::bisectorY(-43.72, -5.07), -2.31, 0.005);
    EXPECT_NEAR(ShotTrainer::bisectorY(-43.72, 5.07), 2.31, 0.005);
    EXPECT_EQ(ShotTrainer::bisectorY(-51.5, -30.0), -ShotTrainer::BISECTOR_MAX_Y);
}

} // namespace
