#include "decision/AdvancedAgent.h"

#include "foundation/Assert.h"
#include "foundation/ConfigFile.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "protocol/EmptyCommand.h"
#include "skills/TurnAngle.h"
#include "withoutball/Positioning.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/WorldModel.h"

AdvancedAgent::AdvancedAgent(int argc, char** argv)
    : SyncedAgent(argc, argv),
      groupWorks(worldModel.get()),
      sayDecision(worldModel.get()),
      headDecision(*this),
      pointToDecision(worldModel.get()),
      // The team's positions come from the formation file: a player without it cannot play.
      library(worldModel.get(), ConfigFile::requireReadable(Library::DEFAULT_FORMATION_FILE)),
      radarSystem(worldModel.get()),
      withBallDecision(worldModel.get()),
      withoutBallDecision(worldModel.get()),
      goalieDecision(worldModel.get()),
      nonPlayOnDecision(worldModel.get()),
      penaltyDecision(worldModel.get())
{
}

AdvancedAgent::~AdvancedAgent() = default;

void AdvancedAgent::resetFormOncePerCycle()
{
    if (formResetCycle != worldModel->getCurCycle())
    {
        formResetCycle = worldModel->getCurCycle();
        form.reset();
    }
}

void AdvancedAgent::senseBody(const SExpression& message)
{
    SyncedAgent::senseBody(message);
    // The runtime has just replaced its last body command: the library must not keep
    // pointing at the one it deleted (an emergency head decision may read it before the
    // next body decision).
    library.lastBodyCycleCommand = lastBodyCycleCommand.get();
    groupWorks.updateAfterSenseBody();
    resetFormOncePerCycle();
    worldModel->setBall().setUpdateByHearPermitted(true);
    worldModel->updateCurInterCalculate();
    worldModel->updateBallStatus();
}

void AdvancedAgent::see(const SExpression& message)
{
    SyncedAgent::see(message);
    worldModel->updateCurInterCalculate();
    worldModel->updateBallStatus();
    worldModel->updateMarkingPlayers();
}

void AdvancedAgent::hear(const SExpression& message)
{
    SyncedAgent::hear(message);
    const SExpAtomic* sender = message.atomAt(2);
    if (!sender)
        return;

    LogStream& log = *logger.mainLog;
    if (sender->asString() == "referee")
    {
        groupWorks.resetByChangePlayMode();
        const bool goalie = worldModel->getBody().isGoalie();
        switch (worldModel->checkPlayModeForPenalty())
        {
        case 1:
            log << "AdvancedAgent::hear : Reversing Field" << std::endl;
            if (goalie)
                log << "NO! Don't Reverse. You are goalie" << std::endl;
            else
            {
                log << "Reverse. You are player" << std::endl;
                worldModel->setFieldData().setPenaltySideRate(-1);
            }
            break;
        case 2:
            log << "AdvancedAgent::hear : -1 Reversing Field" << std::endl;
            if (goalie)
            {
                log << "Reverse. You are goalie" << std::endl;
                worldModel->setFieldData().setPenaltySideRate(-1);
            }
            else
                log << "NO! Don't Reverse. You are player" << std::endl;
            break;
        default:
            break;
        }
    }

    // Teammate 1 announcing a pass during our goal kick means the kick was taken, except
    // in its first two cycles (the goal kick lasts at most the server's drop time).
    const char header = worldModel->getHearedHeader();
    const bool passSaid = header == 'A' || header == 'B';
    if (passSaid && worldModel->getHearedSender() == 1 && worldModel->getHearedInterceptNum() != 1
        && worldModel->getPlayMode() == GOAL_KICK)
    {
        if (worldModel->getPlayModeRemainCycle() + 2 > worldModel->boundBySetPlayDrop(200))
            log << "GOAL_KICK --> NO CHANGE TO PLAY MODE" << std::endl;
        else
        {
            log << "GOAL_KICK --> GOAL_KICK_TAKEN" << std::endl;
            worldModel->setVirtualPlayMode(GOAL_KICK_TAKEN);
        }
    }
    if (passSaid)
        groupWorks.setInterceptNumByPassSay(worldModel->getHearedInterceptNum());

    worldModel->updateCurInterCalculate();
    worldModel->updateBallStatus();
}

void AdvancedAgent::sayDecide()
{
    radarSystem.sender(form, library);
    radarSystem.receiver(form, library);
    groupWorks.updateInterceptNum(library);
    groupWorks.signInterceptNum(form.sayDecisionForm);
    sayDecision.decide(bodyCycleCommand.get(), form.sayDecisionForm);
    sayCommand = sayDecision.getSayCommand();
    attentionToCommand = sayDecision.getAttentionCommand();
}

void AdvancedAgent::headDecide()
{
    *logger.mainLog << "AdvancedAgent::headDecide" << std::endl;
    headDecision.decide(bodyCycleCommand.get(), form.headDecisionForm);
    turnNeckCommand = headDecision.getTurnNeckCommand();
    changeViewCommand = headDecision.getChangeViewCommand();
}

void AdvancedAgent::pointToDecide()
{
    pointToDecision.decide(turnNeckCommand.get());
    pointToCommand = pointToDecision.getPointToCommand();
}

bool AdvancedAgent::bodyDecide(int quickLevel)
{
    *logger.mainLog << "AdvancedAgent::bodyDecide" << std::endl;

    const PlayMode playMode = worldModel->getPlayMode();
    if (playMode == PENALTY_SETUP || playMode == PENALTY_SETUP_OPP || playMode == PENALTY_READY
        || playMode == PENALTY_READY_OPP)
    {
        penaltyDecision.decide(quickLevel, form, library);
        bodyCycleCommand = penaltyDecision.getCommand();
        return true;
    }

    if (isBodyCycleCommandLost() && lastBodyCycleCommand
        && lastBodyCycleCommand->getCreator() == AT_PASS)
        groupWorks.resetByChangePlayMode();
    resetFormOncePerCycle();
    library.lastBodyCycleCommand = lastBodyCycleCommand.get();
    library.positioning->setHomePoints();
    groupWorks.updateInterceptNum(library);
    library.withoutBallSelection = groupWorks.getWithoutBallSelection(library);

    const Ball& ball = worldModel->getBall();
    if (quickLevel == 0 && ball.isValid() && worldModel->isBallKickable())
        worldModel->updateCurKickCalculate();

    bodyCycleCommand = decideBodyCommand(quickLevel);
    if (!bodyCycleCommand)
        bodyCycleCommand = std::make_unique<EmptyCommand>(AT_NONE);

    const ActionType creator = bodyCycleCommand->getCreator();
    if (creator >= 24 && creator <= 32) // runtime and head-decision creators never decide the body
        fatalError("0", "AdvancedAgent", "virtual bool AdvancedAgent::bodyDecide(int)");

    // The goalkeeper waits for a see due in this cycle whatever the ball's distance: a shot
    // seen one cycle late is one cycle less to reach it (a see of the normal view comes right
    // after the sense_body, but is expected in the middle of the cycle).
    return worldModel->getBody().isGoalie() || ball.getAbsVec().getMagnitude() < 7.5f;
}

std::unique_ptr<Command> AdvancedAgent::decideBodyCommand(int quickLevel)
{
    const PlayMode playMode = worldModel->getPlayMode();
    const Ball& ball = worldModel->getBall();
    // The taker of our set play who has dashed since its kick neither kicks, tackles nor
    // goes for the ball until another player has touched it: it takes its place.
    if (worldModel->isSecondTouchBanned())
    {
        nonPlayOnDecision.takePlace(form, library);
        return nonPlayOnDecision.getCommand();
    }
    if (playMode != PLAY_ON && playMode != KICK_OFF)
    {
        nonPlayOnDecision.decide(form, library);
        return nonPlayOnDecision.getCommand();
    }
    if (!ball.isValid()) // look for the ball
        return std::unique_ptr<Command>(
            TurnAngle(AT_NONE, 45.0f, worldModel->getBody(), 0.5f).getCommand());
    if (worldModel->getBody().isGoalie())
    {
        goalieDecision.decide(quickLevel, form, library);
        return goalieDecision.getCommand();
    }
    if (worldModel->isBallKickable())
    {
        withBallDecision.decide(form, library);
        return withBallDecision.getCommand();
    }
    withoutBallDecision.decide(quickLevel, groupWorks.getWithoutBallSelection(library), form,
                               library);
    return withoutBallDecision.getCommand();
}
