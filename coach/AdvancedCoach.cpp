#include "coach/AdvancedCoach.h"

#include <algorithm>
#include <climits>

#include "coach/OppTypes.h"
#include "coach/OurTypes.h"
#include "coach/SampleScenario.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "protocol/EmptyCommand.h"
#include "protocol/FreeFormCommand.h"

AdvancedCoach::AdvancedCoach(int argc, char** argv) : SyncedCoach(argc, argv)
{
    addTask(std::make_unique<OppTypes>(worldModel.get(), history), -1, 0);
    addTask(std::make_unique<OurTypes>(worldModel.get(), history), 11, 0);
}

AdvancedCoach::~AdvancedCoach() = default;

void AdvancedCoach::addTask(std::unique_ptr<Task> task, int taskRuns, int period)
{
    tasks.push_back(std::move(task));
    runs.push_back(taskRuns);
    runsLeft.push_back(taskRuns);
    periods.push_back(period);
    countdowns.push_back(period);
}

void AdvancedCoach::createTrainer()
{
    trainer = std::make_unique<SampleScenario>(worldModel.get(), &history, connection.get());
}

void AdvancedCoach::serverParam(const SExpression& message)
{
    SyncedCoach::serverParam(message);
    // The values as the parameters now stand (a message the world model refused changed
    // nothing); none before any has been taken.
    const ConfigGroup& server = worldModel->getServerParam();
    if (server.values.empty())
        return;
    freeFormWaitPeriod = server["freeform_wait_period"].asInt();
    freeFormSendPeriod = server["freeform_send_period"].asInt();
    sayCoachCountMax = server["say_coach_cnt_max"].asInt();
}

bool AdvancedCoach::isInFreeFormWindow(int pastCycles, int waitPeriod, int sendPeriod)
{
    // The server's rule, found by trying every cycle: with P the cycles since play_on began,
    // W the wait period and S the send period, a freeform is accepted when P > W and
    // P mod W < S. The windows open every W cycles for S cycles (at 600 and 20: P = 601 to
    // 619, then 1200 to 1219, 1800 to 1819, ...); P = W itself is still closed. S = 0
    // opens none; W = 0 stops the server itself, so it opens none here either.
    if (waitPeriod <= 0 || pastCycles <= waitPeriod)
        return false;
    return pastCycles % waitPeriod < sendPeriod;
}

bool AdvancedCoach::isFreeFormAllowed()
{
    LogStream& log = *logger.mainLog;
    bool allowed = true;
    const unsigned cycle = worldModel->getCurCycle();
    if (worldModel->getPlayMode() != PLAY_ON)
        log << "allowSFF - 1" << std::endl;
    else
    {
        log << "allowSFF - 2" << std::endl;
        // Server cycles, counted from the referee's play_on call: the freeform goes out in
        // the cycle of the last global view.
        const long pastCycles = static_cast<long>(cycle) - static_cast<long>(worldModel->getPlayOnStartCycle());
        if (pastCycles <= freeFormWaitPeriod)
            allowed = false;
        else
        {
            log << "allowSFF - 3" << std::endl;
            if (!isInFreeFormWindow(static_cast<int>(std::min<long>(pastCycles, INT_MAX)), freeFormWaitPeriod,
                                    freeFormSendPeriod))
                allowed = false;
            else
                log << "allowSFF - 4" << std::endl;
        }
    }

    log << "allowSFF - 45 check : numSentFreeForm = " << numSentFreeForm << std::endl;
    log << "allowSFF - 45 check : curCycle = " << cycle << std::endl;
    const float matches = static_cast<float>(static_cast<double>(cycle) / 6000.0);
    if (sayCoachCountMax * matches >= numSentFreeForm)
        log << "allowSFF - 5" << std::endl;
    else
    {
        log << "allowSFF - 6( no allow )" << std::endl;
        allowed = false;
    }
    return allowed;
}

bool AdvancedCoach::processTasks()
{
    LogStream& log = *logger.mainLog;
    log << "AdvancedCoach::processTasks" << std::endl;
    changePlayerCycleCommand = std::make_unique<EmptyCommand>(AT_ADVANCED_COACH);
    freeFormText.clear();
    const bool freeFormAllowed = isFreeFormAllowed();

    for (unsigned i = 0; i < tasks.size(); ++i)
    {
        if (countdowns[i] != 0)
        {
            if (runsLeft[i] != 0)
                --countdowns[i];
            continue;
        }
        if (runsLeft[i] == 0 || !tasks[i]->execute(isTrainer))
            continue;
        log << "AdvancedCoach::task[" << i << "] execute = true" << std::endl;
        if (runsLeft[i] > 0)
            --runsLeft[i];
        countdowns[i] = periods[i];
        if (tasks[i]->hasChangePlayerCommand())
        {
            log << "AdvancedCoach::task[" << i << "] changePlayer = true" << std::endl;
            changePlayerCycleCommand = tasks[i]->getChangePlayerCommand();
            tasks[i]->setChangePlayerCommandSent();
            if (!changePlayerCycleCommand)
                changePlayerCycleCommand = std::make_unique<EmptyCommand>(AT_ADVANCED_COACH);
        }
        if (freeFormAllowed && tasks[i]->isFreeFormReady())
        {
            freeFormText += tasks[i]->getFreeFormString();
            tasks[i]->setFreeFormSent();
        }
    }

    if (freeFormAllowed && !freeFormText.empty())
    {
        ++numSentFreeForm;
        freeFormCycleCommand = std::make_unique<FreeFormCommand>(AT_ADVANCED_COACH, freeFormText);
    }
    else
        freeFormCycleCommand = std::make_unique<EmptyCommand>(AT_ADVANCED_COACH);

    if (isTrainer && trainer)
    {
        log << "Trainer OK, calling execute method" << std::endl;
        trainer->execute(true);
    }
    return true;
}

void AdvancedCoach::changePlayerType(const SExpression& message)
{
    SyncedCoach::changePlayerType(message);
    informChangePlayerType(message);
}

void AdvancedCoach::informChangePlayerType(const SExpression& message)
{
    // Three elements report a change in our own team; two, an opponent's change with its
    // number. Any other form is ignored.
    if (message.size() != 2)
        return;
    const SExpAtomic* number = message.atomAt(1);
    const std::optional<int> uniformNumber = number ? number->asInt() : std::nullopt;
    if (!uniformNumber || *uniformNumber < 1 || *uniformNumber > 11)
        return;
    for (const std::unique_ptr<Task>& task : tasks)
        task->informOppChangePlayerType(static_cast<unsigned int>(*uniformNumber));
}
