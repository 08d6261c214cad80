#include "coach/AdvancedCoach.h"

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

bool AdvancedCoach::isFreeFormAllowed()
{
    LogStream& log = *logger.mainLog;
    const ConfigGroup& server = worldModel->getServerParam();
    bool allowed = true;
    if (worldModel->getPlayMode() != PLAY_ON)
        log << "allowSFF - 1" << std::endl;
    else
    {
        log << "allowSFF - 2" << std::endl;
        const unsigned pastCycles = worldModel->getPlayOnPastCycles();
        const unsigned wait = static_cast<unsigned>(server["freeform_wait_period"].asInt());
        const unsigned sendPeriod = static_cast<unsigned>(server["freeform_send_period"].asInt());
        if (pastCycles <= wait)
            allowed = false;
        else
        {
            log << "allowSFF - 3" << std::endl;
            // A send period of 0 opens no window during play_on (and divides by nothing).
            if (sendPeriod == 0 || pastCycles % sendPeriod > wait)
                allowed = false;
            else
                log << "allowSFF - 4" << std::endl;
        }
    }

    const unsigned cycle = worldModel->getCurCycle();
    log << "allowSFF - 45 check : numSentFreeForm = " << numSentFreeForm << std::endl;
    log << "allowSFF - 45 check : curCycle = " << cycle << std::endl;
    const float matches = static_cast<float>(static_cast<double>(cycle) / 6000.0);
    if (server["say_coach_cnt_max"].asInt() * matches >= numSentFreeForm)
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
