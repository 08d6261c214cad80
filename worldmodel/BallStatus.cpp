/*
 * Turns a BallStatus into its log text by using the numeric value as a table index, so the table
 * must keep the enum's order.
 */
#include "worldmodel/BallStatus.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, BallStatus const& status)
{
    // Indexed by the status's value; the log readers expect these exact names.
    static const char* const names[] = {
        "BS_NONE",
        "BS_KICKABLE_TMM",
        "BS_KICKABLE_OPP",
        "BS_KICKABLE_BODY",
        "BS_KICKABLE_TMM_OPP",
        "BS_KICKABLE_BODY_TMM",
        "BS_KICKABLE_BODY_OPP",
        "BS_FreeBall",
        "BS_FREE_BALL_TMM",
        "BS_FREE_BALL_OPP",
        "BS_FREE_BALL_BODY",
        "BS_FREE_BALL_TMM_OPP",
        "BS_FREE_BALL_BODY_TMM",
        "BS_FREE_BALL_BODY_OPP",
    };
    const int value = status;
    // The bound follows the table's length; a negative value fails the first test before it can
    // index.
    if (value >= 0 && value < static_cast<int>(sizeof names / sizeof names[0]))
        out << names[value];
    return out;
}
