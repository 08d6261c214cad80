#ifndef TOOLS_MATCHTALLY_H
#define TOOLS_MATCHTALLY_H

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "tools/common/TextLogLine.h"

// The figures of one match that the server's text log holds: referee calls, set plays,
// the body commands of each player in each play_on cycle, and the turns and dashes the
// report watches. Lines are added in the order of the log, then finish() is called.
class MatchTally
{
public:
    // Index of a team in the per-team arrays: left 0, right 1; 2 for a call of neither.
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int NEITHER = 2;

    enum SetPlayKind
    {
        KICK_IN,
        FREE_KICK,
        INDIRECT_FREE_KICK,
        CORNER_KICK,
        GOAL_KICK,
        // The goalkeeper's free kick after a catch.
        GOALIE_FREE_KICK,
        SET_PLAY_KINDS
    };
    static const char* setPlayName(int kind);

    struct SetPlays
    {
        // Ended by a kick of the team (play_on), by "drop_ball", or otherwise (another
        // call, the end of a half).
        int taken = 0;
        int dropped = 0;
        int other = 0;
        // Cycles from the call to play_on, summed over the set plays taken.
        long takenCycles = 0;
    };

    // The play_on cycles of one player by the number of body commands (turn, dash, kick,
    // tackle, catch, move) it sent in them.
    struct BodyCommands
    {
        int none = 0;
        int one = 0;
        int more = 0;
    };

    struct Team
    {
        std::array<SetPlays, SET_PLAY_KINDS> setPlays{};
        // Index = uniform number; [0] is unused. Only players seen in the log count.
        std::array<BodyCommands, 12> players{};
        std::array<bool, 12> playerSeen{};
        bool coachSeen = false;
        // Turns of more than 45 degrees in opposite directions by one player in two
        // consecutive play_on cycles.
        int oppositeTurns = 0;
        // Backward dashes in play_on cycles: a negative power or a direction beyond 90 degrees.
        int backwardDashes = 0;
        // Cycles of any play mode in which one of its players sent more than one body
        // command.
        int moreInAnyMode = 0;
    };

    MatchTally(std::string leftName, std::string rightName);

    void add(const TextLogLine& line);
    // Closes the last cycle and any set play still open (counted as ended otherwise).
    void finish();

    const Team& team(int side) const { return teams[side]; }
    // Calls by kind ("kick_in", "goal", "play_on"): counts for left, right and neither.
    const std::map<std::string, std::array<int, 3>>& refereeCalls() const { return calls; }
    // Cycle of the first play_on and of time_over; -1 when the log has none.
    int firstPlayOnCycle() const { return firstPlayOn; }
    int timeOverCycle() const { return timeOver; }
    // The last cycle in the log.
    int lastCycle() const { return currentCycle; }

private:
    static constexpr int NO_STEP = -1000000;

    void startStep(const TextLogLine& line);
    void endStep();
    void referee(std::string_view mode, int cycle);
    void commands(int side, int number, std::string_view text);
    int sideOf(std::string_view team) const;

    std::array<std::string, 2> names;
    std::array<Team, 2> teams;
    std::map<std::string, std::array<int, 3>> calls;

    // The step (a cycle, or a stopped step within it) being read.
    bool anyStep = false;
    int currentCycle = -1;
    int currentStop = -1;
    int step = -1;
    bool stepIsPlayOn = false;
    bool stepModeFixed = false;
    // Body commands of each player in the current step.
    std::array<std::array<int, 12>, 2> stepBody{};

    std::string mode = "before_kick_off";
    std::string lastCall;
    int firstPlayOn = -1;
    int timeOver = -1;

    // The set play under way, if any.
    bool setPlayOpen = false;
    int setPlaySide = 0;
    int setPlayKind = 0;
    std::string setPlayMode;
    int setPlayStartCycle = 0;

    // Each player's last turn in play_on: its step and moment (degrees).
    std::array<std::array<int, 12>, 2> lastTurnStep{};
    std::array<std::array<double, 12>, 2> lastTurnMoment{};
};

#endif
