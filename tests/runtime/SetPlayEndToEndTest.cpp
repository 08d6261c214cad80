// End-to-end: the team's executable takes a free kick, a kick-in, a goal kick and the
// goalkeeper's kick-out after a catch against the server stand-in, whose parameters set
// "drop_ball_time" to 100, 200 or 0. The stand-in does not move anyone: every cycle the
// player sees the same picture, the ball within half a metre. All scenes run at once, in
// fast cycles.

#include <cmath>
#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EndToEndSupport.h"
#include "support/ChildProcess.h"
#include "support/StandInServer.h"

namespace
{

using namespace endtoend;

const std::string PROGRAM = BUILD_DIR "/soccer_team";
constexpr int CYCLE_MS = 50;
constexpr int CYCLES = 320; // at most; a scene ends once its kick has come

// What the player sees standing at `agent` (server frame: y grows downwards) facing +x
// with its head straight, the ball at `ball`: a few flags and the ball.
std::string seeText(int cycle, double agentX, double agentY, double ballX, double ballY)
{
    struct Flag { const char* name; double x, y; };
    static const Flag flags[] = {
        {"(f c)", 0, 0},          {"(f c t)", 0, -34},          {"(f c b)", 0, 34},
        {"(f p l t)", -36, -20.16}, {"(f p l c)", -36, 0},       {"(f p l b)", -36, 20.16},
        {"(f p r t)", 36, -20.16}, {"(f p r c)", 36, 0},         {"(f p r b)", 36, 20.16},
        {"(g r)", 52.5, 0},       {"(f r t)", 52.5, -34},       {"(f r b)", 52.5, 34},
    };
    const double toDegrees = 180.0 / std::acos(-1.0);
    auto seen = [&](double x, double y) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %.0f", std::hypot(x - agentX, y - agentY),
                      std::atan2(y - agentY, x - agentX) * toDegrees);
        return std::string(text);
    };
    std::string text = "(see " + std::to_string(cycle);
    for (const Flag& flag : flags)
        text += std::string(" (") + flag.name + " " + seen(flag.x, flag.y) + ")";
    return text + " ((b) " + seen(ballX, ballY) + " 0 0))";
}

// The recorded parameters with "drop_ball_time" set to `value`, in a file of `folder`.
std::string parametersWithDropTime(const std::string& folder, int value)
{
    const std::string recorded = readText(FIXTURE_DIR "/player-v13.txt");
    const std::string path = folder + "/parameters.txt";
    writeText(path, std::regex_replace(recorded, std::regex("\\(drop_ball_time [0-9]+\\)"),
                                       "(drop_ball_time " + std::to_string(value) + ")"));
    return path;
}

struct Scene
{
    const char* name;
    int number;
    bool goalie;
    const char* call; // the referee's call
    int callCycle;    // before it the field players decide nothing, the goalkeeper catches
    double agentX, agentY, ballX, ballY;
};

const Scene SCENES[] = {
    {"free kick", 7, false, "free_kick_l", 2, 10, 10, 10.4, 10},
    {"kick-in", 6, false, "kick_in_l", 2, 20, -33.6, 20, -34},
    {"goal kick", 3, false, "goal_kick_l", 2, -47.4, 5, -47, 5},
    // Caught in play_on (the goalkeeper's first body command after play_on, in cycle 6); the
    // call that follows a catch gives the goalkeeper a free kick. It comes in the next cycle,
    // as the server's does: without it a goalkeeper held off a second catch by the server's
    // ban would take the ball at its feet for free and clear it.
    {"goalkeeper's kick-out", 1, true, "free_kick_l", 7, -45, 0, -44.6, 0},
};

// One scene against one stand-in.
struct SceneRun
{
    SceneRun(const Scene& scene, int dropBallTime) : scene(scene), dropBallTime(dropBallTime), folder("", true)
    {
        StandInServer::Options options;
        options.number = scene.number;
        options.cycleMS = CYCLE_MS;
        options.cycles = CYCLES;
        options.parameterFile = parametersWithDropTime(folder.path(), dropBallTime);
        server = std::make_unique<StandInServer>(options);
        const std::string call = "(hear " + std::to_string(scene.callCycle) + " referee ";
        if (scene.goalie)
        {
            server->addMessage(2, "(hear 2 referee play_on)");
            server->addMessage(scene.callCycle, call + "goalie_catch_ball_l)");
        }
        server->addMessage(scene.callCycle, call + scene.call + ")");
        // The referee's calls of a cycle come before its see, as the server's do (they go out
        // during the step that made them).
        for (int cycle = 0; cycle < CYCLES; ++cycle)
            server->addMessage(cycle, seeText(cycle, scene.agentX, scene.agentY, scene.ballX, scene.ballY));
        writeText(folder.path() + "/Configs/Agent.conf", readText(folder.path() + "/Configs/Agent.conf") +
                  portSetting(server->port()));
    }

    std::string label() const { return std::string(scene.name) + ", drop_ball_time " + std::to_string(dropBallTime); }

    // Serves until the kick has come or every cycle has gone out.
    void serveUntilKicked() const
    {
        for (int cycle = scene.callCycle + 10; cycle <= CYCLES && firstCycleOf("(kick ") < 0; cycle += 10)
            server->waitForCycles(cycle, cycle * CYCLE_MS * 5);
    }

    // The cycle of the first datagram that starts with `command`, -1 when none.
    int firstCycleOf(const std::string& command) const
    {
        for (const StandInServer::Datagram& datagram : server->received())
            if (datagram.text.rfind(command, 0) == 0)
                return datagram.cycle;
        return -1;
    }

    const Scene& scene;
    int dropBallTime;
    ProgramFolder folder;
    std::unique_ptr<StandInServer> server;
    ChildProcess player;
};

// Every set play is kicked before the server would drop the ball; where the drop time
// leaves room (200) or the server never drops (0) the player first waits the full look
// around (139 decisions) or the goalkeeper its full walk (172).
TEST(SetPlayEndToEnd, SetPlaysAreTakenBeforeTheDropAndWaitInFullWhereItAllows)
{
    std::vector<std::unique_ptr<SceneRun>> runs;
    for (int drop : {100, 200, 0})
        for (const Scene& scene : SCENES)
            runs.push_back(std::make_unique<SceneRun>(scene, drop));
    for (auto& run : runs)
    {
        ASSERT_TRUE(run->server->ok()) << run->server->error();
        run->server->start();
        std::vector<std::string> arguments;
        if (run->scene.goalie)
            arguments.push_back("--goalie");
        ASSERT_TRUE(run->player.start(PROGRAM, arguments, run->folder.path()));
    }
    for (auto& run : runs)
    {
        SCOPED_TRACE(run->label());
        run->serveUntilKicked();
        EXPECT_TRUE(run->player.signal(SIGINT));
        EXPECT_EQ(exitStatus(run->player, 10000), 0) << run->player.errors();
        run->server->stop();
        EXPECT_FALSE(hasSanitizerReport(run->player.errors())) << run->player.errors();

        const int kick = run->firstCycleOf("(kick ");
        const int call = run->scene.callCycle;
        EXPECT_GT(kick, call);
        if (kick <= call)
            continue;
        const int waited = kick - call;
        if (run->scene.goalie)
        {
            const int caught = run->firstCycleOf("(catch ");
            EXPECT_GT(caught, 0);
            EXPECT_LT(caught, call);
            // It holds the ball where it caught it, then moves to its kicking place and kicks;
            // a player that lags behind the cycles (a loaded machine) may skip the move's
            // window and kick from where it caught the ball.
            const int moved = run->firstCycleOf("(move ");
            if (moved >= 0)
            {
                EXPECT_GT(moved, call + 1);
                EXPECT_LT(moved, kick);
            }
        }
        if (run->dropBallTime > 0)
        {
            EXPECT_LT(waited, run->dropBallTime - 10);
        }
        if (run->dropBallTime == 0 || run->dropBallTime >= 200)
        {
            EXPECT_GE(waited, 110);
        }
    }
}

} // namespace
