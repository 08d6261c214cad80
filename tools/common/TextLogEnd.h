#ifndef TOOLS_TEXTLOGEND_H
#define TOOLS_TEXTLOGEND_H

#include <string>

#include "tools/common/TextLogLine.h"

// How far a server's text log (match.rcl) reaches: its last cycle and the referee's
// time_over, which the server calls as a match ends; tells an empty log from a whole one.
struct TextLogEnd
{
    // Lines in the order of the log.
    void add(const TextLogLine& line);
    bool empty() const { return lastCycle < 0; }
    bool hasTimeOver() const { return timeOverCycle >= 0; }
    // "holds no line of a server's text log" or "ends at cycle N without time_over"; empty
    // when the log reaches time_over.
    std::string shortfall() const;

    // -1 when the log has none.
    int lastCycle = -1;
    int timeOverCycle = -1;
};

#endif
