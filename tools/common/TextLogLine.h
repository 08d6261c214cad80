#ifndef TOOLS_TEXTLOGLINE_H
#define TOOLS_TEXTLOGLINE_H

#include <string_view>

// One line of the server's text log (match.rcl): a referee call
// "CYCLE,STOP\t(referee MODE)" or what one client sent in one datagram,
// "CYCLE,STOP\tRecv TEAM_UNUM: (cmd ...)(cmd ...)" (the online coach as "TEAM_Coach", the
// trainer as "Coach").
struct TextLogLine
{
    enum class Kind
    {
        Referee,
        Player,
        Coach,
        Trainer
    };

    // Reads `line`; false for a line of neither form (it is then to be skipped). The views
    // point into `line`.
    static bool read(std::string_view line, TextLogLine& out);
    // The next whole command "(...)" of a client's text (one datagram may hold several),
    // which `rest` then leaves; false when no whole command is left.
    static bool nextCommand(std::string_view& rest, std::string_view& command);

    Kind kind = Kind::Referee;
    // Simulation cycle, and the steps during which the clock has stood still in it.
    int cycle = 0;
    int stop = 0;
    // The client's team (a team name may itself hold "_") and uniform number (0 for the
    // coach); empty and 0 for a referee call and the trainer.
    std::string_view team;
    int number = 0;
    // A referee call's play mode ("kick_in_l"), or the client's commands as sent.
    std::string_view text;
};

#endif
