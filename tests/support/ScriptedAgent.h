#ifndef TESTS_SUPPORT_SCRIPTEDAGENT_H
#define TESTS_SUPPORT_SCRIPTEDAGENT_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/SyncedAgent.h"

class Command;
class WorldModel;

// A player whose four decisions follow a script instead of the decision layer, so that the
// whole player frame (receive loop, timing, sending, lost-command checks, offline replay) runs
// in tests and in the ScriptedPlayer program. It also records what the frame asked of it.
class ScriptedAgent : public SyncedAgent
{
public:
    // A body command for the cycle, owned by the caller; the quick level as the frame passed it.
    using BodyScript = std::function<Command*(const WorldModel& world, int quickLevel)>;
    // One head command (neck, view, say, attention or pointing), owned by the caller.
    using HeadScript = std::function<Command*(const WorldModel& world)>;

    // One message as the frame handed it over.
    struct Handled
    {
        std::string header;
        int receiveMS;  // lastReceiveMS when it was handled
        int burst;      // decideCount when it was handled: equal within one burst
    };

    // The default script depends only on the server cycle c of the latest sense_body:
    // body "(turn 30)" for an even c and "(dash 60)" for an odd one, held for the see;
    // neck 10 or -10 degrees; view normal width, high quality; say "test"; attention to
    // teammate 2; pointing 10 m straight ahead.
    ScriptedAgent(int argc, char** argv);
    ~ScriptedAgent() override;

    BodyScript body;
    bool holdBody = true;
    // When set, the due reading nextSynchronizeMS reports instead of the frame's own.
    std::optional<int> dueMS;
    HeadScript neck;
    HeadScript view;
    HeadScript say;
    HeadScript attention;
    HeadScript pointTo;

    std::vector<int> bodyDecideQuickLevels;
    int headDecideCount = 0;
    int sayDecideCount = 0;
    int pointToDecideCount = 0;
    int decideCount = 0;
    std::vector<Handled> handled;

    bool bodyDecide(int quickLevel) override;
    void headDecide() override;
    void sayDecide() override;
    void pointToDecide() override;

    void senseBody(const SExpression& message) override;
    void see(const SExpression& message) override;
    void hear(const SExpression& message) override;
    void init(const SExpression& message) override;
    bool decide() override;
    int nextSynchronizeMS() const override;

    // The frame's state, open to the tests.
    using BasicAgent::attentionToCommand;
    using BasicAgent::bodyCycleCommand;
    using BasicAgent::changeViewCommand;
    using BasicAgent::connection;
    using BasicAgent::lastBodyCycleCommand;
    using BasicAgent::lastReceiveMS;
    using BasicAgent::pointToCommand;
    using BasicAgent::sayCommand;
    using BasicAgent::serverAddress;
    using BasicAgent::turnNeckCommand;
    WorldModel& world() { return *worldModel; }

private:
    void record(const SExpression& message);
};

#endif
