#ifndef TESTS_SUPPORT_MESSAGESTREAMFEEDER_H
#define TESTS_SUPPORT_MESSAGESTREAMFEEDER_H

// MessageStreamFeeder: hands a recorded server stream (the format of tests/fixtures: one
// datagram per line) to a WorldModel in the order the player runtime does:
//   - "init": our side, the body's uniform number and goalie flag, the body into its slot;
//   - "server_param", "player_param", "player_type", "change_player_type";
//   - "sense_body": timer restart, curTime + 1, Body::parseSenseBody, the lost-command
//     check of the last body command (from a BodyCommandSource, none by default), the
//     body's command and dynamics, completeParseSenseBody, simulateObjects with a copy of
//     the body, setCurCycle, the view-part and remaining-cycle counts,
//     updateAfterSenseBody, logObjects; then the decision layer's updateCurInterCalculate;
//   - "see": resetObjects, parseSee, updateObjects, updateSeeDeltaCyclesAfterSee,
//     logObjects, updateCurInterCalculate;
//   - "hear": parseHear, updateCurInterCalculate;
//   - "fullstate" and "think" are only logged, anything else is skipped.
// Every message is logged first as "RecStr: <text>" on "MainLog", each sense_body opens a
// cycle there. The decision layer's other follow-up calls (ball status, marking) go into an
// Observer. A message that does not parse, or that the world model refuses, is counted as
// rejected and kept in rejected().

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/BodyCommandSource.h"

class SExpression;
class WorldModel;

// Feeds a recorded server stream through a world model (see the comment above).
class MessageStreamFeeder
{
public:
    // Called after the world model's steps for each kind of message.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void afterSenseBody(WorldModel&) {}
        virtual void afterSee(WorldModel&) {}
        virtual void afterHear(WorldModel&, const SExpression&) {}
    };

    // Messages handled, by kind.
    struct Counts
    {
        unsigned int init = 0;
        unsigned int parameters = 0; // server_param, player_param, player_type
        unsigned int changePlayerType = 0;
        unsigned int senseBody = 0;
        unsigned int see = 0;
        unsigned int hear = 0;
        unsigned int skipped = 0;    // other first atoms, fullstate, think
        unsigned int rejected = 0;
    };

    // `worldModel` is not owned and must outlive the feeder.
    explicit MessageStreamFeeder(WorldModel& worldModel);
    // Puts back a null "MainLog" when this feeder had routed it.
    ~MessageStreamFeeder();
    MessageStreamFeeder(const MessageStreamFeeder&) = delete;
    MessageStreamFeeder& operator=(const MessageStreamFeeder&) = delete;

    // Writes the "Agent" configuration a world model needs: "OfflinePlayer" in "Server"
    // (true: a virtual timer, so log lines read 0 ms) and "TeamName" in "Public".
    static void prepareConfig(const std::string& teamName, bool offline = true);
    // Every line of a file (a fixture: FIXTURE_DIR "/player-v13.txt").
    static std::vector<std::string> readLines(const std::string& path);

    // Routes "MainLog" into `out` (not owned; null routes it nowhere) with the world
    // model's timer for the line prefixes.
    void setMainLog(std::ostream* out);
    // Whether the agent is the goalkeeper (the init reply does not tell).
    void setGoalie(bool isGoalie) { goalie = isGoalie; }
    // Not owned; null for none.
    void setObserver(Observer* newObserver) { observer = newObserver; }
    void setBodyCommands(BodyCommandSource* source) { bodyCommands = source; }

    // Handles one message text; false when it was rejected.
    bool feed(const std::string& text);
    // Handles one parsed message; false when it was rejected.
    bool feed(const SExpression& message);
    // Feeds every line of `lines`; returns the number of rejected ones.
    unsigned int feedAll(const std::vector<std::string>& lines);

    const Counts& counts() const { return messageCounts; }
    const std::vector<std::string>& rejected() const { return rejectedTexts; }
    WorldModel& worldModel() { return model; }

    // The per-kind steps, for a caller that has parsed the message itself (benchmarks).
    bool handleSenseBody(const SExpression& message);
    bool handleSee(const SExpression& message);
    bool handleHear(const SExpression& message);

private:
    bool handleInit(const SExpression& message);
    bool reject(const SExpression* message, const std::string* text);

    WorldModel& model;
    bool goalie = false;
    Observer* observer = nullptr;
    BodyCommandSource* bodyCommands = nullptr;
    bool mainLogRouted = false;
    Counts messageCounts;
    std::vector<std::string> rejectedTexts;
};

#endif
