#ifndef COACH_COACHWORLDMODEL_H
#define COACH_COACHWORLDMODEL_H

#include <string>

#include "worldmodel/WorldModel.h"

class SExpression;

// The coach's picture of the match: the player's world model fed by the global view
// ("see_global", exact positions of every object once a cycle) instead of see and
// sense_body, with the names of both teams.
class CoachWorldModel : public WorldModel
{
public:
    // A team name before the server has reported it.
    static const char* const UNKNOWN_TEAM_NAME;

    // A fresh world model (its own timer, as the configuration says); both names "NULL".
    CoachWorldModel();
    // A deep copy for the history; writes "CoachWorldModel copied." to the main log.
    CoachWorldModel(const CoachWorldModel& other);
    CoachWorldModel& operator=(const CoachWorldModel&) = delete;
    ~CoachWorldModel() override;

    // Makes this model a copy of `other`, names included; `deleteOld` as WorldModel::copyFrom.
    void copyFrom(const CoachWorldModel& other, bool deleteOld);

    const std::string& getLeftTeam() const { return leftTeam; }
    const std::string& getRightTeam() const { return rightTeam; }
    void setLeftTeam(const std::string& name) { leftTeam = name; }
    void setRightTeam(const std::string& name) { rightTeam = name; }

    // Whether a "see_global" has the form this model reads: the header, an atom for the
    // time, and entries for goals ((g l|r) x y), the ball ((b) x y vx vy) and players
    // ((p "TEAM" NUMBER [goalie]) x y vx vy body neck ...), numbers finite, uniform
    // numbers 1 to 11.
    bool isSeeGlobalReadable(const SExpression& message) const;
    // Reads one "see_global" into the goals, the ball and the full players, in message
    // order. A message that is not readable as a whole is rejected: false, nothing changed.
    // A goal entry beyond the two goal slots is ignored. The time is read by the frame.
    virtual bool parseSeeGlobal(const SExpression& message);

    // One entry of the global view each; false, the model unchanged, for an entry of
    // another form.
    bool parseGoal(const SExpression& entry) override;
    bool parseBall(const SExpression& entry) override;
    // Our player when the quoted team name equals the configured "TeamName" in quotes,
    // byte for byte; otherwise an opponent.
    bool parsePlayer(const SExpression& entry) override;

    // The coach's hear: a referee message sets the play mode and the referee hear time;
    // a player's say ((hear T (p "TEAM" N) "TEXT")) changes nothing but the heard values.
    // Other forms are rejected: false, nothing changed.
    bool parseHear(const SExpression& message) override;
    // The server cycle at which the current play_on began: the time the referee's
    // "play_on" call carries (the call may come before the global view of that cycle).
    unsigned int getPlayOnStartCycle() const { return playOnStartCycle; }

    // The object table of the cycle on the main log: the ball, then every valid player,
    // ours first, each team by uniform number.
    void logObjects() override;

private:
    // Name of the side playing on the left / right, without quotes; "NULL" until known.
    std::string leftTeam;
    std::string rightTeam;
    unsigned int playOnStartCycle = 0;
};

#endif
