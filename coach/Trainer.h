#ifndef COACH_TRAINER_H
#define COACH_TRAINER_H

class CoachWorldModel;
class CoachWorldModelHistory;
class Connection;

// The trainer's driver: arranges players and ball with the trainer's commands, sent
// through the coach's connection as datagrams of their own, once per global view.
class Trainer
{
public:
    // Keeps the three (not owned); they outlive the trainer.
    Trainer(const CoachWorldModel* worldModel, const CoachWorldModelHistory* history,
            Connection* connection);
    virtual ~Trainer();

    Trainer(const Trainer&) = delete;
    Trainer& operator=(const Trainer&) = delete;

    // One step, once per global view after the coach's tasks.
    virtual void execute(bool isTrainer) = 0;
    virtual void setWorldModel(CoachWorldModel* newWorldModel) { worldModel = newWorldModel; }
    virtual void setWorldModelHistory(CoachWorldModelHistory* newHistory) { history = newHistory; }

protected:
    const CoachWorldModel* worldModel;
    const CoachWorldModelHistory* history;
    Connection* connection;
};

#endif
