/*
 * Checks how our players get their types: types 1..17 are ranked by speed at full power, and the
 * place reserved for a uniform number decides its type. Scenes feed server messages and global
 * views into a world model, and the task under test reads that model. A run prepares a change
 * command for one listed player, the test takes it and marks it sent, and the next run moves on to
 * another player. The scenes also cover late arrivals, the trainer's form with a team name,
 * unusable team names and runs before the types are known.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoachTaskSupport.h"
#include "coach/OurTypes.h"
#include "foundation/Config.h"
#include "protocol/Command.h"
#include "support/MainLogCapture.h"

namespace
{

using coachtasks::CoachScene;
using coachtasks::playerEntry;

// A player-type message that gives `type` the speed `speed` at full power
// (dash_power_rate * 100 * effort_max / (1 - player_decay)).
std::string typeWithSpeed(int type, double speed)
{
    // With decay 0.5 and effort 1 the speed is rate * 100 / 0.5, or rate * 200, hence the
    // division: speed 1.2 is sent as rate 0.006.
    return "(player_type (id " + std::to_string(type) + ") (dash_power_rate " + std::to_string(speed / 200.0) +
           ") (effort_max 1) (player_decay 0.5))";
}

// Our players with the given uniform numbers listed in one global view.
std::vector<std::string> ourPlayers(const std::vector<int>& numbers)
{
    // The last argument marks number 1 as the goalkeeper, and each number stands at its own x so
    // that no two players share a position.
    std::vector<std::string> entries;
    for (int number : numbers)
        entries.push_back(playerEntry("Zelvan", number, 10 - number, 5, 0, 0, 0, "", number == 1));
    return entries;
}

// GoogleTest builds a new fixture for each test, so speeds and assignments from one test never
// reach the next.
class OurTypesTest : public testing::Test
{
protected:
    // Speeds of types 1..17 (index 0 unused).
    void setSpeeds(const std::vector<double>& speeds)
    {
        // The vector needs at least 18 entries because it is indexed by type id. Type 0 keeps
        // whatever the scene gave it, as it has no part in the ranking.
        for (int type = 1; type <= 17; ++type)
            scene.apply(typeWithSpeed(type, speeds[static_cast<std::size_t>(type)]));
    }

    CoachScene scene;
    // Declared after the scene because members are initialised in declaration order and the task
    // takes the scene's model and history.
    OurTypes task{scene.model.get(), scene.history};
};

TEST_F(OurTypesTest, RealSpeedOfAType)
{
    // Effort and decay differ from the helper's values, so each factor counts: 0.006 * 100 * 0.8 =
    // 0.48, divided by 1 - 0.4 gives 0.8.
    scene.apply("(player_type (id 4) (dash_power_rate 0.006) (effort_max 0.8) (player_decay 0.4))");
    EXPECT_FLOAT_EQ(task.getPlayerSpeedReal(4), 0.006f * 100 * 0.8f / 0.6f);
}

TEST_F(OurTypesTest, UniformNumbersGetTheirPlaceInTheSpeedRanking)
{
    // Types by falling speed: 5 12 1 17 8 3 14 9 2 11 6 15 4 10 7 16 13.
    const int order[17] = {5, 12, 1, 17, 8, 3, 14, 9, 2, 11, 6, 15, 4, 10, 7, 16, 13};
    std::vector<double> speeds(18, 0.0);
    // Steps of 0.03 run from 1.2 for type 5 down to 0.72 for type 13, so no two speeds tie and the
    // order is unambiguous.
    for (int place = 0; place < 17; ++place)
        speeds[static_cast<std::size_t>(order[place])] = 1.2 - 0.03 * place;
    setSpeeds(speeds);

    struct Case
    {
        int uniformNumber;
        int type;
    };
    // Listed from the fastest place down: 11 gets the fastest type, then 10, 9, 4, 3, 5, 2, 8, 7
    // and 6. Ten places are used, so the seven slowest types go to nobody.
    const Case cases[] = {{11, 5}, {10, 12}, {9, 1}, {4, 17}, {3, 8}, {5, 3}, {2, 14}, {8, 9}, {7, 2}, {6, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(task.getPlayerTypeBySpeed(c.uniformNumber), c.type) << "uniform number " << c.uniformNumber;
    // No place for the goalkeeper or numbers off the team.
    for (int number : {1, 0, 12, -3})
        EXPECT_EQ(task.getPlayerTypeBySpeed(number), -1) << "uniform number " << number;
}

TEST_F(OurTypesTest, EqualSpeedsKeepTheOrderOfTheExchanges)
{
    struct Case
    {
        const char* name;
        double first, second, third; // types 1, 2, 3
        int for11, for10, for9;
    };
    // The second case pins down how ties fall. Type 3 is fastest and changes places with type 1,
    // giving 3, 2, 1; types 1 and 2 are equal and are not exchanged again. A stable sort would
    // give 3, 1, 2 and fail here.
    const Case cases[] = {
        {"three equal", 0.9, 0.9, 0.9, 1, 2, 3},
        {"3, 3, 5", 0.3 * 3, 0.3 * 3, 0.3 * 5, 3, 2, 1},
        {"falling already", 1.5, 1.2, 0.9, 1, 2, 3},
        {"rising", 0.9, 1.2, 1.5, 3, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The other types get 0.5, below every speed in the cases, so the first three places are
        // settled among types 1 to 3.
        std::vector<double> speeds(18, 0.5);
        speeds[1] = c.first;
        speeds[2] = c.second;
        speeds[3] = c.third;
        // The same task serves all cases, so the ranking has to follow the newly announced speeds
        // and not stay as first computed.
        setSpeeds(speeds);
        EXPECT_EQ(task.getPlayerTypeBySpeed(11), c.for11);
        EXPECT_EQ(task.getPlayerTypeBySpeed(10), c.for10);
        EXPECT_EQ(task.getPlayerTypeBySpeed(9), c.for9);
    }
}

TEST_F(OurTypesTest, RunsChangeOnePlayerEachInAscendingOrder)
{
    const MainLogCapture log;
    scene.view(0, ourPlayers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int number = 2; number <= 11; ++number)
    {
        SCOPED_TRACE(number);
        ASSERT_TRUE(task.execute(false));
        ASSERT_TRUE(task.hasChangePlayerCommand());
        const int type = task.getPlayerTypeBySpeed(number);
        // The command is fetched before it is marked as sent, and the caller owns the returned
        // object.
        const std::unique_ptr<Command> command = task.getChangePlayerCommand();
        task.setChangePlayerCommandSent();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCreator(), AT_ADVANCED_COACH);
        EXPECT_EQ(command->toString(),
                  "(change_player_type " + std::to_string(number) + " " + std::to_string(type) + ")");
        EXPECT_EQ(task.getPlayerType(number), type);
        // The log names the same type as the command.
        EXPECT_TRUE(log.contains("Player " + std::to_string(number) + "'s type changed to type " +
                                 std::to_string(type) + " ."));
    }
    // All ten field players are done, so the run reports false and asking for a command yields
    // null.
    EXPECT_FALSE(task.execute(false));
    EXPECT_FALSE(task.hasChangePlayerCommand());
    EXPECT_EQ(task.getChangePlayerCommand(), nullptr);
    EXPECT_EQ(task.getPlayerType(1), OurTypes::NOT_ASSIGNED);
}

TEST_F(OurTypesTest, APlayerListedLateIsChangedAtTheNextRun)
{
    // Number 3 is missing from the view, so the runs pass over it and go from 2 to 4 without
    // waiting.
    scene.view(0, ourPlayers({1, 2, 4}));
    for (int expected : {2, 4})
    {
        ASSERT_TRUE(task.execute(false));
        // Finding the text at position 0 makes this a prefix check; the trailing space ends the
        // number, and the type after it is left open.
        EXPECT_EQ(task.getChangePlayerCommand()->toString().find("(change_player_type " + std::to_string(expected) + " "),
                  0u);
        task.setChangePlayerCommandSent();
    }
    EXPECT_FALSE(task.execute(false));
    EXPECT_EQ(task.getPlayerType(3), OurTypes::NOT_ASSIGNED);

    scene.view(1, ourPlayers({1, 2, 3, 4}));
    ASSERT_TRUE(task.execute(false));
    EXPECT_EQ(task.getChangePlayerCommand()->toString().find("(change_player_type 3 "), 0u);
    task.setChangePlayerCommandSent();
    EXPECT_FALSE(task.execute(false));
}

TEST_F(OurTypesTest, TheGoalkeeperIsNeverChanged)
{
    scene.view(0, ourPlayers({1}));
    EXPECT_FALSE(task.execute(false));
    EXPECT_FALSE(task.hasChangePlayerCommand());
    EXPECT_EQ(task.getPlayerType(1), OurTypes::NOT_ASSIGNED);
}

TEST_F(OurTypesTest, ACommandNotYetTakenKeepsTheRunTrue)
{
    scene.view(0, ourPlayers({2}));
    ASSERT_TRUE(task.execute(false));
    // Nobody else to change, but the command still waits to be taken.
    EXPECT_TRUE(task.execute(false));
    task.setChangePlayerCommandSent();
    EXPECT_FALSE(task.execute(false));
}

TEST_F(OurTypesTest, TheTrainerNamesOurTeamOnceTheServerHasReportedIt)
{
    const MainLogCapture log;
    scene.view(0, ourPlayers({2, 3}));
    ASSERT_TRUE(task.execute(true));
    const int type2 = task.getPlayerTypeBySpeed(2);
    // Team names still unknown: an empty command, a warning, and the player counts as done.
    std::unique_ptr<Command> command = task.getChangePlayerCommand();
    task.setChangePlayerCommandSent();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->toString(), "");
    EXPECT_EQ(command->getCreator(), AT_ADVANCED_COACH);
    EXPECT_EQ(task.getPlayerType(2), type2);
    const std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 3], "Warning: Empty command sent as change command for trainer");
    EXPECT_EQ(lines[lines.size() - 2], "         Left team: NULL Right Team: NULL OurTeam: Zelvan");

    scene.model->setLeftTeam("Opp");
    scene.model->setRightTeam("Zelvan");
    // Player 2 counts as done despite its empty command, so this run goes on to player 3.
    ASSERT_TRUE(task.execute(true));
    command = task.getChangePlayerCommand();
    EXPECT_EQ(command->toString(),
              "(change_player_type Zelvan 3 " + std::to_string(task.getPlayerTypeBySpeed(3)) + ")");
    // The online coach's form for the same player.
    EXPECT_EQ(task.getChangeCommand(3, false)->toString(),
              "(change_player_type 3 " + std::to_string(task.getPlayerTypeBySpeed(3)) + ")");
    // Names are compared whole and with their case.
    scene.model->setRightTeam("zelvan");
    EXPECT_EQ(task.getChangeCommand(3, true)->toString(), "");
}

TEST_F(OurTypesTest, AnUnusableConfiguredTeamNameStopsTheTrainer)
{
    scene.view(0, ourPlayers({2}));
    // The death test statement runs in a child process, so the changed team name does not leak
    // into the second check or into other tests.
    EXPECT_DEATH(
        {
            config["Agent"]["Public"].add("TeamName", "NULL");
            task.execute(true);
        },
        "ourTeam != \"NULL\".*OurTypes");
    EXPECT_DEATH(
        {
            config["Agent"]["Public"].add("TeamName", "");
            task.execute(true);
        },
        "TeamName");
}

// The ranking needs types 1..17: until they have all arrived no player is changed.
TEST(OurTypesWaiting, NothingIsPreparedUntilEveryRankedTypeHasArrived)
{
    CoachScene scene(false);
    OurTypes task(scene.model.get(), scene.history);
    scene.view(0, ourPlayers({1, 2, 3}));
    const RecordedParameters recorded("coach-v13.txt");
    std::vector<std::string> types;
    // The prefix is 13 characters long including its space, and other recorded messages are
    // skipped.
    for (const std::string& message : recorded.messages())
        if (message.compare(0, 13, "(player_type ") == 0)
            types.push_back(message);
    ASSERT_EQ(types.size(), 18u);

    // The recording's order is taken as the id order, so after step id the types 0..id are known.
    // Even with 0..16 present, the one missing type keeps the run false and the ranking at -1.
    for (std::size_t id = 0; id < 17; ++id)
    {
        scene.apply(types[id]);
        EXPECT_FALSE(task.execute(false)) << "types 0.." << id;
        EXPECT_EQ(task.getPlayerTypeBySpeed(2), -1);
    }
    EXPECT_EQ(task.getPlayerType(2), OurTypes::NOT_ASSIGNED);
    // Type 17 completes the ranked set, and the view given at the start is enough for the run to
    // prepare a change at once.
    scene.apply(types[17]);
    EXPECT_TRUE(task.execute(false));
    EXPECT_NE(task.getPlayerType(2), OurTypes::NOT_ASSIGNED);
}

} // namespace
