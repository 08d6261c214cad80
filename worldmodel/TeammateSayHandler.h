#ifndef WORLDMODEL_TEAMMATESAYHANDLER_H
#define WORLDMODEL_TEAMMATESAYHANDLER_H

#include <string>
#include <vector>

#include "foundation/Vector.h"
#include "protocol/SayLayout.h"

class Player;
class WorldModel;

// Applies the say messages the agent hears, its teammates' and its own, to its world model:
// the ball as a teammate knows it, agreed intercept numbers, pass and plan information and
// players reported by radar.
//
// A message is the heard atom with its quotes, the kind at position 1. Every handler reads
// its message whole and checks the numbers it carries before it changes anything: a message
// too short for its kind, with a character outside the say alphabet in a field it reads, or
// with a number outside its range (intercept numbers 0 to 22, suggested-pass and free-kick
// numbers 1 to 11) changes nothing and its handler returns false. The world model is passed
// in on every call, so a copied world model can keep a copy of its handler.
class TeammateSayHandler
{
public:
    // Largest intercept number: a uniform number, or that number + 11 for a block number.
    static constexpr unsigned MAX_INTERCEPT_NUM = 22;
    // A "Z" velocity is the sender's own (it can kick the ball) when its number character
    // carries the intercept number + 35.
    static constexpr unsigned CAN_KICK_SHIFT = SayLayout::ROUTINE_CAN_KICK_SHIFT;

    // One teammate message from our uniform number `sender`: stores the kind as the heard
    // header, runs the kind's handler ("F", "R" and "Z" not in the time unit right after a
    // referee message) and logs the object table for every known kind. False when the
    // message was not applied (unknown kind, skipped, or ignored by its handler).
    bool teammateHear(WorldModel& wm, unsigned sender, const std::string& message);
    // The agent's own message: a pass ("A" or "B") sets the heard header, the agent as the
    // sender and the heard intercept number; anything else, and any message in the time unit
    // right after a referee message, is ignored (false).
    bool selfHear(WorldModel& wm, const std::string& message);

    // The handlers of the kinds, called by teammateHear.
    // "A": the ball one cycle ahead and the receiver's number as the intercept number.
    bool beforePassTmmHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "B": the ball relative to the receiver (n, or n - 11 for a block number).
    bool beforePassRelatedTmmHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "C": a suggested pass, stored as heard.
    bool suggestPassTmmHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "F": a free-kick advice number.
    bool freeKickKickerHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "R": players placed relative to the ball, used while the agent knows the ball well and
    // is near it.
    bool radarHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "T": the through-pass point, and the ball's velocity.
    bool beforeThroughPassTmmHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "W", "X", "c": the plan text; for "W" also the five players it places.
    bool planTmmHear(WorldModel& wm, const std::string& message, unsigned sender);
    // "Z": the ball as the sender knows it, its intercept number and plan status.
    bool routinTmmHear(WorldModel& wm, const std::string& message, unsigned sender);

private:
    // Whether `message` came in the time unit right after the last referee message.
    static bool rightAfterReferee(const WorldModel& wm);
    // Reads a pass report ("A", "B" or "T") whose receiver is a valid intercept number and
    // records who said it, that number and whether an "A" came with a tackle (its number
    // shifted); false (nothing recorded) otherwise.
    static bool readPassSay(WorldModel& wm, const std::string& message, unsigned sender,
                            SayPassReport& report);
    // The agent's distance to the ball, and its kicking reach (metres).
    static float ballDistance(const WorldModel& wm);
    static float kickableReach(const WorldModel& wm);
    // Our full player with uniform number 1 to 11 that is not the agent itself, or null.
    static Player* teammateRecord(WorldModel& wm, unsigned uniNum);
    // Places the plan's opponents into free half slots and merges them into full players.
    static void placePlanOpponent(WorldModel& wm, const Vector& position);
    static void mergeOpponentHalfPlayers(WorldModel& wm);

    // Per-message buffers, reused.
    std::vector<SayRadarObject> radarObjects;
    std::vector<Vector> planVectors;
};

#endif
