#ifndef WITHOUTBALL_DEFENSE_H
#define WITHOUTBALL_DEFENSE_H

#include <memory>
#include <string>

#include "decision/AdvancedAction.h"
#include "foundation/Point.h"
#include "protocol/Command.h"

// The defender's and midfielder's play without the ball: marks a nearby opponent from the
// home point, takes fixed defensive points near the own goal, supports the teammate on the
// ball and otherwise goes to the home point. Always the weak fallback value 10.
class Defense : public AdvancedAction
{
public:
    explicit Defense(const WorldModel* worldModel);
    ~Defense() override;

    // Prepares a marking or positioning command and answers 10.
    float getValue(const Library& library) override;
    // Hands the prepared command over re-tagged AT_DEFENSE; nothing when none is prepared.
    void execute(Form& form, const Library& library) override;

    // The point of the latest evaluation (the argument is not used).
    Point getHomePoint(int uniformNumber) const;
    // "1".."9", "A" for 10, "B" for 11; empty for any other number.
    static std::string getStringUniNum(int number);

    // Replaces point by the mark point of the cheapest opponent inside the open window
    // xRange by yRange (metres) around it; leaves it when none qualifies. Always 0.
    int checkMarkPlayer(Point& point, float xRange, float yRange);
    // The point from which the agent marks an opponent standing at `opponent`.
    Point makeMarkPoint(Point opponent) const;
    // The fixed defensive point of numbers 2 to 5 with the ball deep in a corner zone.
    Point getDefPoint(const Library& library) const;
    // Prepares the run to target and the final turn to bodyAngle (degrees).
    void gotoTir(Point target, float bodyAngle);
    // Posts 2 and 5 near the own goal: their near-post guard point, prepared with gotoTir.
    void checkForGoal(Point& point, const Library& library);
    // Pulls point towards the post's anchor on the goal line.
    void checkGoalDist(Point& point) const;

    // Whether the latest evaluation saw no opponent set play.
    bool isOpenPlay() const { return openPlay; }
    // The prepared command, still owned (null when none).
    const Command* peekPreparedCommand() const { return preparedCommand.get(); }

private:
    // Replaces the prepared command.
    void prepare(Command* newCommand);

    Point homePoint{0.0f, 0.0f};              // metres
    std::unique_ptr<Command> preparedCommand; // owned until execute hands it over
    bool openPlay = true;
};

#endif
