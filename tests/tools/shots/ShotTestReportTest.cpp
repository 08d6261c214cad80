#include "tools/shots/ShotTestReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string FOLDER = FIXTURE_DIR "/shot-test";

using Outcome = ShotTestReport::Outcome;
using Verdict = CatchRule::Verdict;

// Three shots of a real run of our keeper: a goal, one wide of the goal (out for a goal
// kick, untouched), and a catch that came after a refused catch of a ball 1.24 m away and
// four commands during the ban that refusal started.
TEST(ShotTestReport, ReadsOutcomesKeeperPlacesAndRefusedCatchesFromARealRun)
{
    std::string error;
    const std::optional<ShotTestReport> report = ShotTestReport::load(FOLDER, error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->shotsTaken(), 3);

    struct Expected
    {
        int cycle;
        Outcome outcome;
        const char* call;
        double keeperX;
        double keeperY;
        // The body relative to the ball: by hand from the game log's body and places.
        double facing;
        bool between;
    };
    const Expected shots[] = {
        {44, Outcome::Goal, "goal_r_0", -47.99, -5.70, 16.10, false},
        {974, Outcome::Wide, "goal_kick_l", -45.66, -2.87, 93.36, true},
        {1299, Outcome::Catch, "goalie_catch_ball_l", -48.56, -3.61, 15.62, false},
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        const ShotTestReport::ShotResult& result = report->results()[i];
        EXPECT_EQ(result.cycle, shots[i].cycle);
        EXPECT_EQ(result.outcome, shots[i].outcome);
        EXPECT_EQ(result.call, shots[i].call);
        ASSERT_TRUE(result.keeperSeen);
        EXPECT_NEAR(result.keeperX, shots[i].keeperX, 0.005);
        EXPECT_NEAR(result.keeperY, shots[i].keeperY, 0.005);
        EXPECT_NEAR(result.facing, shots[i].facing, 0.01);
        EXPECT_EQ(result.between, shots[i].between);
    }

    struct Catch
    {
        int cycle;
        bool held;
        Verdict verdict;
    };
    const Catch catches[] = {
        {1310, false, Verdict::OutOfBox}, {1311, false, Verdict::Ban},  {1312, false, Verdict::Ban},
        {1313, false, Verdict::Ban},      {1314, false, Verdict::Ban},  {1315, true, Verdict::Legal},
    };
    ASSERT_EQ(report->catches().size(), std::size(catches));
    for (std::size_t i = 0; i < std::size(catches); ++i)
    {
        SCOPED_TRACE("catch in cycle " + std::to_string(catches[i].cycle));
        const ShotTestReport::CatchCommand& command = report->catches()[i];
        EXPECT_EQ(command.cycle, catches[i].cycle);
        EXPECT_EQ(command.held, catches[i].held);
        ASSERT_TRUE(command.verdict);
        EXPECT_EQ(*command.verdict, catches[i].verdict);
    }
    // Aimed at a ball 1.235 m away: a direction a little beside it would have held it.
    EXPECT_NEAR(report->catches()[0].ballDistance, 1.235, 0.001);
    EXPECT_TRUE(report->catches()[0].reachable);

    std::ostringstream printed;
    report->print(printed, &*report);
    const std::string text = printed.str();
    for (const char* line : {"  all            3      1        1            0      1      0\n",
                             "Save rate on the 1 shots that went in without a keeper",
                             "behind its goal line (x < -52.5) at 0, at the field's end (x <= -57) at 0",
                             "6 sent, 1 held, 5 refused (83 %)", "  during a ban: 4\n",
                             "facing the ball (body within 45 degrees of it): at 2 of 3 shots, 1 of 1 goals",
                             "between the ball and the goal (inside the triangle of the ball and the posts): at 1 of 3",
                             "   1 line   2  10.4 m cycle    44   -47.99  -5.70    69    16 off      goal goal_r_0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nnot in\n" << text;
}

// One shot that goes wide (a goal kick), with the keeper's state in the cycle after the shot
// as given: only a kick, catch or tackle the server carried out, or a collision, makes it a
// deflection. The bits as rcssserver 19 logs them (seen on real runs): 0x39 a refused catch
// (as during a ban), 0xf a kick at a ball out of reach, 0x2009 a tackle that failed.
TEST(ShotTestReport, OnlyATouchTheServerCarriedOutMakesADeflection)
{
    struct Case
    {
        const char* what;
        const char* state;
        const char* command;
        Outcome outcome;
    };
    const Case cases[] = {
        {"no command", "0x9", "(turn 10)", Outcome::Wide},
        {"refused catch", "0x39", "(catch 0)", Outcome::Wide},
        {"kick out of reach", "0xf", "(kick 100 0)", Outcome::Wide},
        {"failed tackle", "0x2009", "(tackle 0)", Outcome::Wide},
        {"kick", "0xb", "(kick 100 0)", Outcome::Deflection},
        {"tackle", "0x1009", "(tackle 0)", Outcome::Deflection},
        {"collision", "0x449", "(turn 10)", Outcome::Deflection},
        {"refused catch and a collision", "0x479", "(catch 0)", Outcome::Deflection},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::istringstream gameLog(std::string("ULG6\n"
                                               "(show 100 ((b) -40 0 0 0) ((l 1) 0 0x9 -50 0 0 0 0 0))\n"
                                               "(show 101 ((b) -42 0 -2 1.5) ((l 1) 0 ")
                                   + c.state
                                   + " -50 0 0 0 0 0))\n"
                                     "(show 102 ((b) -43.9 1.4 -1.9 1.4) ((l 1) 0 0x9 -50 0 0 0 0 0))\n"
                                     "(show 103 ((b) -45.7 2.7 -1.8 1.3) ((l 1) 0 0x9 -50 0 0 0 0 0))\n");
        std::istringstream textLog(std::string("85,0\tRecv Coach: (change_mode free_kick_r)\n"
                                               "85,0\tRecv Coach: (move (ball) -40.00 0.00 0.00 0.00 0.00)\n"
                                               "100,0\tRecv Coach: (move (ball) -40.00 0.00 0.00 -2.00 1.50)\n"
                                               "100,0\tRecv Coach: (change_mode play_on)\n"
                                               "100,0\t(referee play_on)\n"
                                               "100,0\tRecv Ours_1: ")
                                   + c.command + "\n102,0\t(referee goal_kick_l)\n");
        std::string error;
        const std::optional<ShotTestReport> report =
            ShotTestReport::read(gameLog, textLog, {Shot{1, -40.0, 0.0, -2.0, 1.5}}, error);
        ASSERT_TRUE(report) << error;
        EXPECT_EQ(report->results()[0].outcome, c.outcome) << ShotTestReport::name(report->results()[0].outcome);
    }
}

TEST(ShotTestReport, KeeperBetweenBallAndGoalIsInsideTheTriangleOfTheBallAndThePosts)
{
    struct Case
    {
        const char* what;
        double x;
        double y;
        double ballX;
        double ballY;
        bool between;
    };
    const Case cases[] = {
        {"on the line from the ball to the goal's centre", -51.0, 0.0, -40.0, 0.0, true},
        {"just outside the edge to the upper post", -51.0, 6.5, -40.0, 0.0, false},
        {"on the goal line near a post, the ball 6 m out", -52.5, -5.3, -47.0, 2.0, true},
        {"in front of the ball", -37.9, -0.5, -47.0, 2.0, false},
        {"beyond the ball, away from the goal", -40.2, -10.6, -47.0, -4.0, false},
        {"half a metre behind the goal line", -52.95, 0.0, -40.0, 0.0, true},
        {"further behind the goal line", -53.2, 0.0, -40.0, 0.0, false},
        {"ball far out on the wing, keeper beside the near post", -51.0, 9.0, -40.2, 21.3, false},
        {"ball far out on the wing, keeper inside its angle", -51.0, 3.0, -40.2, 21.3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShotTestReport::betweenBallAndGoal(c.x, c.y, c.ballX, c.ballY), c.between);
    }
}

TEST(ShotTestReport, FacingIsTheBodyRelativeToTheBallsDirection)
{
    EXPECT_NEAR(ShotTestReport::facingBall(-50.0, 0.0, 0.0, -40.0, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(ShotTestReport::facingBall(-50.0, 0.0, 0.0, -50.0, 10.0), -90.0, 1e-9);
    EXPECT_NEAR(ShotTestReport::facingBall(-50.0, 0.0, 180.0, -40.0, 0.0), -180.0, 1e-9);
    EXPECT_NEAR(ShotTestReport::facingBall(-50.0, 0.0, 170.0, -60.0, -1.7632698), -20.0, 1e-4);
}

// A real run's shot that the keeper kicked (cycle 764), then caught 7 cycles later: the
// server held the catch and called a back pass (the keeper's own kick counts), which stops
// the clock, so several steps of the game log share cycle 771. The catch is judged on the
// first of them (ball 1.16 m away, inside the box), not on the state after the catch.
TEST(ShotTestReport, JudgesACatchOnTheStateItWasSentInAndNotesTheBackPass)
{
    std::string error;
    const std::optional<ShotTestReport> report = ShotTestReport::load(FIXTURE_DIR "/shot-test-back-pass", error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->shotsTaken(), 1);
    const ShotTestReport::ShotResult& shot = report->results()[0];
    EXPECT_EQ(shot.outcome, Outcome::Catch);
    EXPECT_TRUE(shot.backPass);
    ASSERT_EQ(report->catches().size(), 1u);
    const ShotTestReport::CatchCommand& command = report->catches()[0];
    EXPECT_EQ(command.cycle, 771);
    EXPECT_TRUE(command.held);
    ASSERT_TRUE(command.verdict);
    EXPECT_EQ(*command.verdict, Verdict::Legal) << CatchRule::name(*command.verdict);
    EXPECT_NEAR(command.ballDistance, 1.158, 0.001);

    std::ostringstream printed;
    report->print(printed, nullptr);
    const std::string text = printed.str();
    EXPECT_EQ(text.find("held although the rule says refused"), std::string::npos) << text;
    for (const char* line : {"back passes called on the keeper's catch (a free kick for the opponents): 1\n",
                             "catch goalie_catch_ball_l back_pass_l\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nnot in\n" << text;
}

// Damaged logs of the real run: each is named, and no shot is judged on cycles a log lacks. A
// text log cut after a shot leaves the later shots untaken (shot_report then fails).
TEST(ShotTestReport, EmptyOrCutLogsAreNamed)
{
    std::stringstream wholeGame;
    wholeGame << std::ifstream(FOLDER + "/match.rcg").rdbuf();
    std::stringstream wholeText;
    wholeText << std::ifstream(FOLDER + "/match.rcl").rdbuf();
    const std::string game = wholeGame.str();
    const std::string text = wholeText.str();
    struct Row
    {
        const char* name;
        std::string gameLog;
        std::string textLog;
        const char* error; // empty: read, with `taken` shots
        int taken;
    };
    const Row rows[] = {
        {"an empty text log", game, "", "the text log holds no line of a server's text log", 0},
        {"an empty game log", "", text, "the game log holds no cycle, before shot 1 (cycle 44): it is cut", 0},
        {"a game log cut after the first shot", game.substr(0, game.find("(show 974 ")), text,
         ", before shot 2 (cycle 974): it is cut", 0},
        {"a text log cut after the first shot", game, text.substr(0, text.find("959,0\t")), "", 1},
    };
    std::vector<Shot> list;
    std::string error;
    ASSERT_TRUE(ShotList::readFile(FOLDER + "/shots.txt", list, error)) << error;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::istringstream gameLog(row.gameLog);
        std::istringstream textLog(row.textLog);
        error.clear();
        const std::optional<ShotTestReport> report = ShotTestReport::read(gameLog, textLog, list, error);
        if (*row.error != '\0')
        {
            EXPECT_FALSE(report);
            EXPECT_NE(error.find(row.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(report) << error;
        EXPECT_EQ(report->shotsTaken(), row.taken);
    }
}

TEST(ShotTestReport, RefusesARunThatShotAnotherList)
{
    std::ifstream gameLog(FOLDER + "/match.rcg");
    std::ifstream textLog(FOLDER + "/match.rcl");
    std::vector<Shot> list{Shot{1, -42.26, 1.81, -2.99, -0.09}, Shot{2, -33.20, -7.02, -2.45, 1.70}};
    std::string error;
    EXPECT_FALSE(ShotTestReport::read(gameLog, textLog, list, error).has_value());
    EXPECT_EQ(error, "shot 2 of the run is not line 2 of its shot list");
}

} // namespace
