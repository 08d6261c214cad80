/*
 * Takes a player's decisions from replaceable callbacks while the base class runs the frame. Each
 * decision hook logs or counts its call, then stores the callback's new command in the matching
 * inherited slot. Each message hook records the message before SyncedAgent handles it. The
 * constructor installs default callbacks, which a test may replace or empty.
 */
#include "support/ScriptedAgent.h"

#include "foundation/SExpression.h"
#include "protocol/AttentionToCommand.h"
#include "protocol/ChangeViewCommand.h"
#include "protocol/DashCommand.h"
#include "protocol/PointToCommand.h"
#include "protocol/SayCommand.h"
#include "protocol/TurnCommand.h"
#include "protocol/TurnNeckCommand.h"
#include "worldmodel/WorldModel.h"

ScriptedAgent::ScriptedAgent(int argc, char** argv) : SyncedAgent(argc, argv)
{
    body = [](const WorldModel& world, int) -> Command* {
        if (world.getCurCycle() % 2 == 0)
            return new TurnCommand(AT_NONE, 30.0f);
        return new DashCommand(AT_NONE, 60.0f);
    };
    neck = [](const WorldModel& world) -> Command* {
        return new TurnNeckCommand(AT_HEAD_DECISION, world.getCurCycle() % 2 == 0 ? 10.0f : -10.0f);
    };
    view = [](const WorldModel&) -> Command* {
        return new ChangeViewCommand(AT_HEAD_DECISION, VMQ_HIGH, VMW_NORMAL);
    };
    say = [](const WorldModel&) -> Command* { return new SayCommand(AT_SAY_DECISION, "test"); };
    attention = [](const WorldModel&) -> Command* {
        return new AttentionToCommand(AT_SAY_DECISION, TI_TMM, 2);
    };
    pointTo = [](const WorldModel&) -> Command* {
        return new PointToCommand(AT_POINT_TO_DECISION, 10.0f, 0.0f);
    };
}

ScriptedAgent::~ScriptedAgent() = default;

bool ScriptedAgent::bodyDecide(int quickLevel)
{
    bodyDecideQuickLevels.push_back(quickLevel);
    // The slot takes ownership and frees the previous command. Calling an empty std::function
    // would throw, so an empty script leaves the slot null instead.
    bodyCycleCommand.reset(body ? body(*worldModel, quickLevel) : nullptr);
    return holdBody;
}

void ScriptedAgent::headDecide()
{
    ++headDecideCount;
    turnNeckCommand.reset(neck ? neck(*worldModel) : nullptr);
    changeViewCommand.reset(view ? view(*worldModel) : nullptr);
}

void ScriptedAgent::sayDecide()
{
    ++sayDecideCount;
    sayCommand.reset(say ? say(*worldModel) : nullptr);
    attentionToCommand.reset(attention ? attention(*worldModel) : nullptr);
}

void ScriptedAgent::pointToDecide()
{
    ++pointToDecideCount;
    pointToCommand.reset(pointTo ? pointTo(*worldModel) : nullptr);
}

void ScriptedAgent::record(const SExpression& message)
{
    const SExpAtomic* head = message.atomAt(0);
    // A message without a leading atom is recorded with an empty header.
    handled.push_back({head ? std::string(head->asString()) : std::string(), lastReceiveMS, decideCount});
}

void ScriptedAgent::senseBody(const SExpression& message)
{
    record(message);
    SyncedAgent::senseBody(message);
}

void ScriptedAgent::see(const SExpression& message)
{
    record(message);
    SyncedAgent::see(message);
}

void ScriptedAgent::hear(const SExpression& message)
{
    record(message);
    SyncedAgent::hear(message);
}

void ScriptedAgent::init(const SExpression& message)
{
    record(message);
    SyncedAgent::init(message);
}

int ScriptedAgent::nextSynchronizeMS() const
{
    // The test is whether dueMS is set, not its value, so an override of 0 counts too.
    return dueMS ? *dueMS : SyncedAgent::nextSynchronizeMS();
}

bool ScriptedAgent::decide()
{
    // Raised before the base class decides, so messages recorded between two calls share one burst
    // number, starting from 0.
    ++decideCount;
    return SyncedAgent::decide();
}
