/*
 * Writes small game logs as text, reads them back and checks which chances to catch the ball a
 * keeper had and what became of them. The scene table holds steps that gameLog turns into show
 * lines; other tests join showLine results by hand, for exact positions or parameters. A chance
 * needs play_on, a last touch by the opponents or by both sides at once, the ball inside the area
 * and near the keeper, and no catch ban; consecutive cycles join into one run.
 */
#include "tools/shots/CatchChances.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tools/shots/ShotGameLog.h"

namespace
{

using Side = CatchChances::Side;

// Player states as the game log shows them.
constexpr unsigned int IDLE = 0x1;
constexpr unsigned int KICKED = IDLE | ShotGameLog::KICK;
constexpr unsigned int KICK_REFUSED = KICKED | ShotGameLog::KICK_FAULT;
constexpr unsigned int TACKLED = IDLE | ShotGameLog::TACKLE;
// A refused tackle has the fault bit without the TACKLE bit, while a refused kick or catch keeps
// its action bit beside the fault.
constexpr unsigned int TACKLE_REFUSED = IDLE | ShotGameLog::TACKLE_FAULT;
constexpr unsigned int KEEPER = IDLE | ShotGameLog::GOALIE;
constexpr unsigned int CATCH_HELD = KEEPER | ShotGameLog::CATCH;
constexpr unsigned int CATCH_REFUSED = CATCH_HELD | ShotGameLog::CATCH_FAULT;

struct Ball
{
    double x;
    double y;
};
// The keeper of the scenes stands at (-48, 0) facing the field (+x).
constexpr Ball NEAR = {-47.2, 0.0};
// 18 m from the keeper and outside the penalty area, so a step with it can hold no chance; the
// other spot is 0.8 m in front of the keeper.
constexpr Ball FAR = {-30.0, 0.0};

struct Player
{
    char side;
    int unum;
    unsigned int state;
    double x;
    double y;
    double body;
    int type = 0;
};

// Builds one show line. The show stays open while the players are appended, and the return adds
// its closing bracket; the body angle follows the two zero velocities.
std::string showLine(int cycle, Ball ball, const std::vector<Player>& players)
{
    char text[160];
    std::snprintf(text, sizeof text, "(show %d ((b) %g %g 0 0)", cycle, ball.x, ball.y);
    std::string line = text;
    for (const Player& p : players)
    {
        std::snprintf(text, sizeof text, " ((%c %d) %d 0x%x %g %g 0 0 %g 0 (v h 90) (s 8000 1 1 130600))", p.side,
                      p.unum, p.type, p.state, p.x, p.y, p.body);
        line += text;
    }
    return line + ")\n";
}

// One step of a scene: the ball, and the states of our keeper (number 1), our defender
// (number 2) and their forward (number 9) in its show.
struct Step
{
    // The tables fill the steps by position and may stop early, so the order of these fields
    // matters, and what is left out gives idle players in the current mode.
    int cycle;
    Ball ball;
    unsigned int keeper = KEEPER;
    unsigned int ours = IDLE;
    unsigned int theirs = IDLE;
    // A play mode set before the show, e.g. "free_kick_l".
    const char* mode = nullptr;
    // A line written before the show as it stands.
    const char* raw = nullptr;
};

// The scene's game log for the left keeper; `mirrored` plays it for the right keeper: the
// field turned by 180 degrees, the sides swapped.
std::string gameLog(const std::vector<Step>& steps, bool mirrored)
{
    const double turn = mirrored ? -1.0 : 1.0;
    const char us = mirrored ? 'r' : 'l';
    const char them = mirrored ? 'l' : 'r';
    // The header puts the match in play_on before the first step, so a scene names a mode just
    // where play stops or restarts. The expected cycles in the ban rows rest on the ban of 5 set
    // here.
    std::string log = "ULG6\n(server_param (catch_ban_cycle 5) (catchable_area_l 1.2))\n(team 1 Us Them 0 0)\n"
                      "(playmode 1 play_on)\n";
    for (const Step& step : steps)
    {
        // Not mirrored: the line goes out unchanged in both runs. That works because the rows
        // using it hold lines the reader must pass over.
        if (step.raw != nullptr)
            log += std::string(step.raw) + "\n";
        if (step.mode != nullptr)
        {
            std::string mode = step.mode;
            const std::size_t last = mode.size() - 1;
            // Swaps a side letter at the end: back_pass_l becomes back_pass_r. play_on stays as it
            // is, because its last letter does not follow an underscore.
            if (mirrored && mode.size() > 2 && mode[last - 1] == '_')
                mode[last] = mode[last] == 'l' ? 'r' : 'l';
            log += "(playmode " + std::to_string(step.cycle) + " " + mode + ")\n";
        }
        // Turning the field negates both coordinates of the ball and the players. The keeper's
        // body goes from 0 to 180 degrees so that it still faces the field.
        log += showLine(step.cycle, Ball{turn * step.ball.x, turn * step.ball.y},
                        {{us, 1, step.keeper, turn * -48.0, 0.0, mirrored ? 180.0 : 0.0},
                         {us, 2, step.ours, turn * -40.0, turn * -5.0, 0.0},
                         {them, 9, step.theirs, turn * -40.0, turn * 5.0, 0.0}});
    }
    return log;
}

std::optional<CatchChances> read(const std::string& log)
{
    std::istringstream in(log);
    std::string error;
    std::optional<CatchChances> chances = CatchChances::read(in, error);
    EXPECT_TRUE(chances) << error;
    return chances;
}

// A chance as one line, so that a failing row shows all of it.
std::string describe(const CatchChances::Chance& chance)
{
    char text[96];
    // The comma belongs to the let-pass choice: a chance let pass reads "11-12 let pass, touch
    // them", one answered by a catch "11-11, touch them".
    std::snprintf(text, sizeof text, "%d-%d%s touch %s%s", chance.first, chance.last,
                  chance.letPass ? " let pass," : ",", chance.bothTouched ? "both" : "them",
                  chance.inBox ? ", in the box" : "");
    return text;
}

std::vector<std::string> describe(const CatchChances::SideReport& report)
{
    std::vector<std::string> lines;
    for (const CatchChances::Chance& chance : report.chances)
        lines.push_back(describe(chance));
    return lines;
}

// Every scene is played for the left keeper and, mirrored, for the right one; the other
// side's keeper then has nothing.
TEST(CatchChances, FindsTheKeepersChancesAndWhatItDidWithThem)
{
    // Many rows turn on who touched the ball last. A kick counts from the show it appears in, a
    // tackle just in the first show of its run: with their tackle bit set in 8, 9 and 10 and our
    // kick in 9, ours is the last touch and no chance follows at 11.
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> chances;
        int catchesSent;
        int goalieCatchBall;
        int backPass;
    };
    // A state in one show comes from a command of the cycle before. A catch shown at 12 was sent
    // in 11, so it answers a chance at 11-11; shown at 13 it was sent in 12 and still answers it;
    // shown at 14 it comes too late and the chance counts as let pass. The ban runs from the first
    // refused catch: sent in 10 with a ban of 5, it frees the keeper at 10 + 5 = 15, and further
    // catches sent in 11 and 12 do not move that.
    const Case cases[] = {
        {"their kick, then caught: the catch ends the chance",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}, {12, NEAR, CATCH_HELD, IDLE, IDLE, "free_kick_l"}},
         {"11-11, touch them, in the box"},
         1, 1, 0},
        {"their kick, let pass",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}, {12, NEAR}, {13, FAR}},
         {"11-12 let pass, touch them, in the box"},
         0, 0, 0},
        {"our kick last: no chance", {{10, FAR, KEEPER, KICKED}, {11, NEAR}, {12, NEAR}}, {}, 0, 0, 0},
        {"a refused kick of ours leaves their touch",
         {{9, FAR, KEEPER, IDLE, KICKED}, {10, FAR, KEEPER, KICK_REFUSED}, {11, NEAR}},
         {"11-11 let pass, touch them, in the box"},
         0, 0, 0},
        {"their kick after ours", {{9, FAR, KEEPER, KICKED}, {10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}},
         {"11-11 let pass, touch them, in the box"},
         0, 0, 0},
        {"our kick after theirs", {{9, FAR, KEEPER, IDLE, KICKED}, {10, FAR, KEEPER, KICKED}, {11, NEAR}}, {}, 0, 0, 0},
        {"both sides kick in one step", {{10, FAR, KEEPER, KICKED, KICKED}, {11, NEAR}},
         {"11-11 let pass, touch both, in the box"},
         0, 0, 0},
        {"their new tackle is a touch", {{9, FAR, KEEPER, KICKED}, {10, FAR, KEEPER, IDLE, TACKLED}, {11, NEAR}},
         {"11-11 let pass, touch them, in the box"},
         0, 0, 0},
        {"the frozen cycles after their tackle are no touch",
         {{8, FAR, KEEPER, IDLE, TACKLED},
          {9, FAR, KEEPER, KICKED, TACKLED},
          {10, FAR, KEEPER, IDLE, TACKLED},
          {11, NEAR}},
         {},
         0, 0, 0},
        {"a refused tackle is no touch", {{9, FAR, KEEPER, KICKED}, {10, FAR, KEEPER, IDLE, TACKLE_REFUSED}, {11, NEAR}},
         {}, 0, 0, 0},
        {"a stop of play forgets their touch",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR, KEEPER, IDLE, IDLE, "kick_in_l"}, {12, NEAR, KEEPER, IDLE, IDLE, "play_on"}},
         {}, 0, 0, 0},
        {"their restart kick counts",
         {{10, FAR, KEEPER, IDLE, IDLE, "kick_in_r"}, {11, NEAR, KEEPER, IDLE, KICKED, "play_on"}},
         {"11-11 let pass, touch them, in the box"},
         0, 0, 0},
        {"no chance outside play_on", {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR, KEEPER, IDLE, IDLE, "foul_charge_r"}},
         {}, 0, 0, 0},
        // A catch sent in cycle 10 bans catches in cycles 11 to 14.
        {"the ban after a refused catch",
         {{9, FAR, KEEPER, IDLE, KICKED},
          {10, FAR},
          {11, NEAR, CATCH_REFUSED},
          {12, NEAR},
          {13, NEAR},
          {14, NEAR},
          {15, NEAR},
          {16, NEAR},
          {17, FAR}},
         {"15-16 let pass, touch them, in the box"},
         1, 0, 0},
        {"catches the ban refuses do not lengthen it",
         {{9, FAR, KEEPER, IDLE, KICKED},
          {10, FAR},
          {11, NEAR, CATCH_REFUSED},
          {12, NEAR, CATCH_REFUSED},
          {13, NEAR, CATCH_REFUSED},
          {14, NEAR},
          {15, NEAR},
          {16, NEAR},
          {17, FAR}},
         {"15-16 let pass, touch them, in the box"},
         3, 0, 0},
        {"a catch in the cycle after the chance",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}, {12, FAR}, {13, FAR, CATCH_REFUSED}},
         {"11-11, touch them, in the box"},
         1, 0, 0},
        {"a catch two cycles after the chance",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}, {12, FAR}, {13, FAR}, {14, FAR, CATCH_REFUSED}},
         {"11-11 let pass, touch them, in the box"},
         1, 0, 0},
        {"runs of consecutive cycles; a cycle missing from the log ends one",
         {{10, FAR, KEEPER, IDLE, KICKED}, {11, NEAR}, {12, NEAR}, {13, FAR}, {14, NEAR}, {16, NEAR}, {17, FAR}},
         {"11-12 let pass, touch them, in the box", "14-14 let pass, touch them, in the box",
          "16-16 let pass, touch them, in the box"},
         0, 0, 0},
        // The catch shows in a later show of the cycle: the back pass stopped the clock.
        {"a back pass caught",
         {{10, FAR, KEEPER, KICKED},
          {11, NEAR},
          {11, NEAR, CATCH_HELD, IDLE, IDLE, "back_pass_l"},
          {11, NEAR},
          {12, NEAR, KEEPER, IDLE, IDLE, "free_kick_r"}},
         {},
         1, 0, 1},
        {"lines that cannot be read are passed over",
         {{10, FAR, KEEPER, IDLE, KICKED},
          {11, NEAR, KEEPER, IDLE, IDLE, nullptr, "(show 11 ((b) -47.2 0 0 0) ((l 1) 0 0x9 -48 0))"},
          {12, NEAR, KEEPER, IDLE, IDLE, nullptr, "(show 12 ((b) -47.2 0 0 0)"},
          {13, NEAR, KEEPER, IDLE, IDLE, nullptr, "(playmode 13 (foul_charge_r))"},
          {14, NEAR, KEEPER, IDLE, IDLE, nullptr, "(show x ((b) 0 0 0 0))"},
          // Taken whole, these would be the first shows of their cycles, without a chance.
          {15, NEAR, KEEPER, IDLE, IDLE, nullptr, "(show 15 ((b) 0 0 0 0) ((l 12) 0 0x3 -40 5 0 0 0 0))"},
          {16, NEAR, KEEPER, IDLE, IDLE, nullptr, "(show 16 ((b) 0 0 0 0) ((l 2) 0 0x3 -40 5 0 0 0 0) junk)"},
          // A cycle that goes back would have started a new run at 14.
          {17, FAR, KEEPER, IDLE, IDLE, nullptr, "(show 14 ((b) -47.2 0 0 0) ((l 1) 0 0x9 -48 0 0 0 0 0))"}},
         {"11-16 let pass, touch them, in the box"},
         0, 0, 0},
    };
    for (const Case& c : cases)
        for (const bool mirrored : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (mirrored ? ", for the right keeper" : ", for the left keeper"));
            const std::optional<CatchChances> chances = read(gameLog(c.steps, mirrored));
            ASSERT_TRUE(chances);
            // Mirroring moves the keeper under test to the other side's report, while the expected
            // values stay the same.
            const CatchChances::SideReport& ours = chances->report(mirrored ? Side::Right : Side::Left);
            const CatchChances::SideReport& theirs = chances->report(mirrored ? Side::Left : Side::Right);
            EXPECT_EQ(describe(ours), c.chances);
            EXPECT_EQ(ours.catchesSent, c.catchesSent);
            EXPECT_EQ(ours.goalieCatchBall, c.goalieCatchBall);
            EXPECT_EQ(ours.backPass, c.backPass);
            EXPECT_TRUE(theirs.chances.empty());
            EXPECT_EQ(theirs.catchesSent + theirs.goalieCatchBall + theirs.backPass, 0);
        }
}

// The ball must lie 0.5 m inside the penalty area (16.5 m by 40.32 m), in the field, and within
// 1.2 m of the keeper, after their kick.
TEST(CatchChances, ChanceNeedsTheBallWellInsideTheAreaAndNearTheKeeper)
{
    struct Case
    {
        const char* what;
        Ball ball;
        Ball keeper;
        bool chance;
    };
    // The half pitch is 52.5 m long, so the area ends at 36 m and the limit lies at 36 + 0.5 =
    // 36.5 m: -36.5 still counts, -36.45 does not. To the side it is 40.32 / 2 - 0.5 = 19.66 m,
    // between 19.6 and 19.7. In the rows about the area and the goal line the keeper stands at
    // most 0.8 m from the ball, so distance cannot decide them.
    const Case cases[] = {
        {"on the area's inner edge", {-36.5, 0.0}, {-37.3, 0.0}, true},
        {"beyond it", {-36.45, 0.0}, {-37.25, 0.0}, false},
        {"near the side edge", {-45.0, 19.6}, {-45.8, 19.6}, true},
        {"beyond the side edge", {-45.0, -19.7}, {-45.8, -19.7}, false},
        {"behind the goal line", {-52.6, 0.0}, {-52.0, 0.0}, false},
        {"1.19 m from the keeper", {-46.81, 0.0}, {-48.0, 0.0}, true},
        {"1.21 m from the keeper", {-46.79, 0.0}, {-48.0, 0.0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The opponent's kick in cycle 10 supplies the touch a chance needs; without it the rows
        // expecting one would fail whatever the positions. No server_param line is written, so the
        // 1.2 m must hold without one.
        const std::string log = "(playmode 1 play_on)\n" + showLine(10, FAR, {{'r', 9, KICKED, -40.0, 5.0, 0.0}})
                                + showLine(11, c.ball, {{'l', 1, KEEPER, c.keeper.x, c.keeper.y, 0.0}});
        const std::optional<CatchChances> chances = read(log);
        ASSERT_TRUE(chances);
        EXPECT_EQ(chances->report(Side::Left).chances.size(), c.chance ? 1u : 0u);
    }
}

// Whether some catch direction within the limits holds the ball, by the keeper's body, its
// type's stretch and the server's parameters as the log gives them.
TEST(CatchChances, InTheBoxByTheKeepersBodyTypeAndTheParameters)
{
    struct Case
    {
        const char* what;
        const char* parameters;
        int type;
        double body;
        Ball ball;
        bool inBox;
    };
    // The ball is 0.8 or 1.15 m from the keeper, near enough for a chance in each row, so inBox
    // alone varies. With a length of 1 the box falls short of 1.15 m; type 3 stretches it to 1 *
    // 1.2 = 1.2 m and reaches the ball. A ball 0.8 m behind comes within the box when the keeper
    // is turned round or the catch angles span the full circle.
    const Case cases[] = {
        {"ahead", "", 0, 0.0, {-47.2, 0.0}, true},
        {"behind", "", 0, 0.0, {-48.8, 0.0}, false},
        {"behind a keeper turned round", "", 0, 180.0, {-48.8, 0.0}, true},
        {"behind with catch angles of +-180", "(server_param (min_catch_angle -180) (max_catch_angle 180))", 0, 0.0,
         {-48.8, 0.0}, true},
        {"1.15 m ahead, a box 1 m long", "(server_param (catchable_area_l 1))", 0, 0.0, {-46.85, 0.0}, false},
        {"the same for a type stretching it by 1.2", "(server_param (catchable_area_l 1))", 3, 0.0, {-46.85, 0.0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string log = std::string(c.parameters) + "\n(player_type (id 3) (catchable_area_l_stretch 1.2))\n"
                                + "(playmode 1 play_on)\n" + showLine(10, FAR, {{'r', 9, KICKED, -40.0, 5.0, 0.0}})
                                + showLine(11, c.ball, {{'l', 1, KEEPER, -48.0, 0.0, c.body, c.type}});
        const std::optional<CatchChances> chances = read(log);
        ASSERT_TRUE(chances);
        // Guards the index below, and shows that a catch length of 1 m does not shorten the
        // distance at which a chance is found.
        ASSERT_EQ(chances->report(Side::Left).chances.size(), 1u);
        EXPECT_EQ(chances->report(Side::Left).chances[0].inBox, c.inBox);
    }
}

// The chance is described where the keeper was nearest to the ball.
TEST(CatchChances, PrintsTheSummaryAndEachChanceLetPass)
{
    // The ball is 1 m from the keeper in cycle 11 and 0.5 m in cycle 12, so the run 11-12 is
    // reported with 0.50 m. In cycle 13 the ball is far away and no catch was sent, so the chance
    // counts as let pass.
    const std::string log = "(team 1 Ours Theirs 0 0)\n(playmode 1 play_on)\n"
                            + showLine(10, FAR, {{'r', 9, KICKED, -40.0, 5.0, 0.0}, {'l', 1, KEEPER, -48.0, 0.0, 0.0}})
                            + showLine(11, {-47.0, 0.0}, {{'l', 1, KEEPER, -48.0, 0.0, 0.0}})
                            + showLine(12, {-47.5, 0.0}, {{'l', 1, KEEPER, -48.0, 0.0, 0.0}})
                            + showLine(13, FAR, {{'l', 1, KEEPER, -48.0, 0.0, 0.0}});
    const std::optional<CatchChances> chances = read(log);
    ASSERT_TRUE(chances);
    std::ostringstream out;
    chances->print(out, Side::Left);
    chances->print(out, Side::Right);
    // A side without chances still gets its summary line.
    EXPECT_EQ(out.str(), "left (Ours): chances 1, let pass 1 (in the box 1), catches sent 0, goalie_catch_ball 0, "
                         "back_pass 0\n"
                         "  let pass at 11-12: last touch them, ball 0.50 m off the keeper, in the box yes\n"
                         "right (Theirs): chances 0, let pass 0 (in the box 0), catches sent 0, goalie_catch_ball 0, "
                         "back_pass 0\n");
}

TEST(CatchChances, RejectsALogWithoutAReadableShow)
{
    // In order: an empty log, a log without a show, a show missing its closing bracket and a show
    // without a ball. Bad lines beside readable shows are passed over, as the scenes above expect;
    // the read fails when no readable show is left.
    for (const char* log : {"", "ULG6\n(playmode 1 play_on)\n", "(show 1 ((b) 0 0 0 0)\n", "(show 1)\n"})
    {
        SCOPED_TRACE(log);
        std::istringstream in(log);
        std::string error;
        EXPECT_FALSE(CatchChances::read(in, error));
        EXPECT_NE(error.find("no readable show line"), std::string::npos) << error;
    }
}

} // namespace
