/*
 * Checks that command objects hold their values in the program's frame while toString() writes the
 * mirrored direction, so a kick aimed at 10 goes out as -10. Commands serve here as plain values:
 * built with a creator, changed through setters, copied and assigned, and at the end held through
 * the base class. Texts are compared after a change to show that they follow the current fields.
 */
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/PointToCommand.h"
#include "protocol/TurnCommand.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CommandTest, GettersReturnValuesInTheProgramsFrame)
{
    const KickCommand kick(AT_PASS, 50.0f, 30.0f);
    EXPECT_FLOAT_EQ(50.0f, kick.getPower());
    EXPECT_FLOAT_EQ(30.0f, kick.getDirection());

    const MoveCommand move(AT_NONE, Point(-15.0f, 5.0f));
    EXPECT_FLOAT_EQ(-15.0f, move.getX());
    EXPECT_FLOAT_EQ(5.0f, move.getY());

    const PointToCommand point(AT_POINT_TO_DECISION, 12.5f, -40.0f);
    EXPECT_FLOAT_EQ(12.5f, point.getDist());
    EXPECT_FLOAT_EQ(-40.0f, point.getDir());

    // Built from the flag alone, the command has no target, so both getters must give a defined 0.
    const PointToCommand off(AT_POINT_TO_DECISION, false);
    EXPECT_FLOAT_EQ(0.0f, off.getDist());
    EXPECT_FLOAT_EQ(0.0f, off.getDir());
}

TEST(CommandTest, RetaggingChangesOnlyTheCreator)
{
    TurnCommand turn(AT_DRIBBLE, 15.0f);
    turn.setCreator(AT_SRP_DRIBBLE);
    EXPECT_EQ(AT_SRP_DRIBBLE, turn.getCreator());
    EXPECT_EQ("(turn -15.00)", turn.toString());
}

// The kick calculator keeps kick commands as values and re-aims them.
TEST(CommandTest, ACopiedKickIsReAimedWithoutTouchingTheOriginal)
{
    const KickCommand original(AT_KICK_CALCULATE, 100.0f, 10.0f);
    KickCommand copy = original;
    copy.setDirection(-45.0f);
    copy.setPower(80.0f);
    EXPECT_EQ("(kick 100.00 -10.00)", original.toString());
    EXPECT_EQ("(kick 80.00 45.00)", copy.toString());
    EXPECT_EQ(AT_KICK_CALCULATE, copy.getCreator());

    // Assignment must carry the creator along with the numbers: AT_NONE becomes AT_KICK_CALCULATE.
    KickCommand assigned(AT_NONE, 0.0f, 0.0f);
    assigned = copy;
    EXPECT_EQ(AT_KICK_CALCULATE, assigned.getCreator());
    EXPECT_EQ(copy.toString(), assigned.toString());
}

TEST(CommandTest, DashPowerCanBeReplacedForAnotherSimulation)
{
    DashCommand dash(AT_INTERCEPT, 100.0f);
    // A negative power is a backward dash: the getter keeps -30.5, while the text gives the size
    // 30.50 and the direction 180.
    dash.setPower(-30.5f);
    EXPECT_FLOAT_EQ(-30.5f, dash.getPower());
    EXPECT_EQ("(dash 30.50 180)", dash.toString());
}

// Users find the kind of the last body command by its class, through the base.
TEST(CommandTest, KindIsToldByDynamicTypeThroughTheBase)
{
    std::unique_ptr<Command> command = std::make_unique<KickCommand>(AT_SHOOT, 100.0f, 5.0f);
    EXPECT_NE(nullptr, dynamic_cast<KickCommand*>(command.get()));
    EXPECT_EQ(nullptr, dynamic_cast<DashCommand*>(command.get()));
    EXPECT_EQ(AT_SHOOT, command->getCreator());
    command = std::make_unique<DashCommand>(AT_NONE, 20.0f);  // deleted through the base
    EXPECT_NE(nullptr, dynamic_cast<DashCommand*>(command.get()));
}

}  // namespace
