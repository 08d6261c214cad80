/*
 * Checks the world model's searches for the player nearest to a point, the ball or a line, its
 * counts of opponents by x position, and its field area tests. A test writes players and the ball
 * into the slots of the shared wm and then queries it. The searches return pointers to those same
 * slots, so results are compared by address, not by number or position. The agent takes part in
 * the teammate searches too, so it stands far away and is the expected answer just where a test
 * asks near it or leaves nobody else valid.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/Line.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// The agent (uniform number 1) at (-40, 0), far from the scenes of the tests.
class NearestPlayerTest : public WorldModelTest
{
protected:
    void SetUp() override
    {
        WorldModelTest::SetUp();
        placeBody(Point(-40.0f, 0.0f), 0.0f, 0.0f);
    }

    // Slots count from zero, so uniform number 3 goes to slot 2. A second call with the same
    // number moves the player already there, and references returned earlier show the new
    // position. The default deviation of 1 leaves the player valid; the tests pass 9 for one that
    // must be skipped.
    Player& place(TeamId team, unsigned int number, Point pos, float deviation = 1.0f)
    {
        Player& player = wm->setFullPlayer(team, number - 1);
        placePlayer(player, pos, deviation, 0);
        return player;
    }
};

TEST_F(NearestPlayerTest, TiesGoToTheLowerUniformNumber)
{
    // Teammates 3 and 5 are both exactly 5 from the origin, as are opponents 4 and 9, so the
    // uniform number alone decides.
    const Player& three = place(TI_TMM, 3, Point(0.0f, 5.0f));
    place(TI_TMM, 5, Point(0.0f, -5.0f));
    place(TI_TMM, 8, Point(0.0f, 9.0f), 9.0f); // nearer, but not valid
    const Player& oppFour = place(TI_OPP, 4, Point(5.0f, 0.0f));
    place(TI_OPP, 9, Point(-5.0f, 0.0f));
    EXPECT_EQ(wm->getNearestTmmToPoint(Point(0.0f, 0.0f)), &three);
    EXPECT_EQ(wm->getNearestOppToPoint(Point(0.0f, 0.0f)), &oppFour);
    // The list names 5 before 3 and the answer is still 3: the order of the characters does not
    // break a tie.
    EXPECT_EQ(wm->getNearestTmmToPointFromList(Point(0.0f, 0.0f), "53", ""), &three);

    // Moves teammate 5 within its slot to distance 4.9, which now beats the lower number.
    const Player& five = place(TI_TMM, 5, Point(0.0f, -4.9f));
    EXPECT_EQ(wm->getNearestTmmToPoint(Point(0.0f, 0.0f)), &five);
}

TEST_F(NearestPlayerTest, TheBodyIsAnOrdinaryTeammateOnceInItsSlot)
{
    // From x = -38 the agent is 2 away and teammate 2 is 8 away; from x = -32 it is the other way
    // round.
    place(TI_TMM, 2, Point(-30.0f, 0.0f));
    EXPECT_EQ(wm->getNearestTmmToPoint(Point(-38.0f, 0.0f)), &wm->getBody());
    EXPECT_EQ(wm->getNearestTmmToPoint(Point(-32.0f, 0.0f)), &wm->getFullPlayer(TI_TMM, 1));
}

TEST_F(NearestPlayerTest, NobodyValidGivesTheBodyOrNull)
{
    // Starts from a new model, so the agent position given in SetUp no longer counts.
    makeWorldModel(SIDE_LEFT, 0);
    EXPECT_EQ(wm->getNearestTmmToPoint(Point(0.0f, 0.0f)), &wm->getBody());
    EXPECT_EQ(wm->getNearestTmmToBall(), &wm->getBody());
    // The list search does not fall back to the body, even though the list names number 1. Its
    // callers must be ready for null, unlike callers of the two searches above.
    EXPECT_EQ(wm->getNearestTmmToPointFromList(Point(0.0f, 0.0f), "123456789AB", ""), nullptr);
    EXPECT_EQ(wm->getNearestOppToPoint(Point(0.0f, 0.0f)), nullptr);
    EXPECT_EQ(wm->getNearestOppToBall(), nullptr);
    Line line;
    line.setByPoints(Point(0.0f, 0.0f), Point(10.0f, 0.0f));
    EXPECT_EQ(wm->getNearestOppToLine(line), nullptr);
    EXPECT_EQ(wm->getOppPlayersBeforeLine(60.0f), 0);
}

TEST_F(NearestPlayerTest, ListsChooseAmongTheNamedTeammates)
{
    place(TI_TMM, 3, Point(10.0f, 0.0f));
    place(TI_TMM, 10, Point(5.0f, 0.0f));
    place(TI_TMM, 7, Point(1.0f, 0.0f));
    struct Case
    {
        const char* in;
        const char* out;
        unsigned int expected; // 0: none
    };
    // A stands for uniform number 10. With "3A", number 10 at distance 5 beats number 3 at
    // distance 10; naming A in the second list leaves 3. A number in both lists is out, characters
    // such as x and z are passed over, and B finds nobody because that player was never placed.
    const Case cases[] = {
        {"3A", "", 10}, {"3A", "A", 3}, {"", "", 0},    {"37A", "7", 10},
        {"B", "", 0},   {"7", "7", 0},  {"x3z", "", 3}, {"123456789AB", "", 7},
    };
    for (const Case& c : cases)
    {
        const Player* found = wm->getNearestTmmToPointFromList(Point(0.0f, 0.0f), c.in, c.out);
        // Zero needs its own branch: expected is unsigned, so expected - 1 would wrap round to a
        // huge slot index.
        if (c.expected == 0)
            EXPECT_EQ(found, nullptr) << "in '" << c.in << "' out '" << c.out << "'";
        else
            EXPECT_EQ(found, &wm->getFullPlayer(TI_TMM, c.expected - 1))
                << "in '" << c.in << "' out '" << c.out << "'";
    }
}

TEST_F(NearestPlayerTest, NearestToBallMeasuresToTheBall)
{
    // Opponent 6 is 0.5 from the ball and opponent 2 is 1 away. Teammate 4 is about 1.41 away, the
    // agent about 60.8.
    placePlayer(wm->setBall(), Point(20.0f, 10.0f), 0.5f, 0);
    place(TI_OPP, 2, Point(21.0f, 10.0f));
    const Player& oppSix = place(TI_OPP, 6, Point(20.0f, 10.5f));
    const Player& mateFour = place(TI_TMM, 4, Point(19.0f, 11.0f));
    EXPECT_EQ(wm->getNearestOppToBall(), &oppSix);
    EXPECT_EQ(wm->getNearestTmmToBall(), &mateFour);
}

TEST_F(NearestPlayerTest, NearestToLineOnlyBetweenItsPoints)
{
    Line line;
    line.setByPoints(Point(0.0f, 0.0f), Point(10.0f, 0.0f));
    // Only 0.5 from the infinite line, but x = 12 is past the end point at x = 10, so this
    // opponent is no candidate.
    place(TI_OPP, 2, Point(12.0f, 0.5f));
    EXPECT_EQ(wm->getNearestOppToLine(line), nullptr);

    // Opponents 5 and 7 lie on opposite sides of the line at distances 2 and 1; the side makes no
    // difference.
    place(TI_OPP, 5, Point(5.0f, 2.0f));
    const Player& seven = place(TI_OPP, 7, Point(6.0f, -1.0f));
    EXPECT_EQ(wm->getNearestOppToLine(line), &seven);
}

TEST_F(NearestPlayerTest, OpponentsUpToALineCountTheGoalkeeperThree)
{
    place(TI_OPP, 1, Point(-50.0f, 0.0f)).setGoalie(true);
    place(TI_OPP, 4, Point(-30.0f, 5.0f));
    place(TI_OPP, 6, Point(-20.0f, -5.0f));
    place(TI_OPP, 9, Point(10.0f, 0.0f));
    place(TI_OPP, 10, Point(-25.0f, 0.0f), 9.0f); // not valid
    // The goalkeeper gives 3 and opponents 4 and 6 give 1 each, which makes 5. Number 6 stands
    // exactly on the line and is counted; at -20.5 he drops out and 4 remain.
    EXPECT_EQ(wm->getOppPlayersBeforeLine(-20.0f), 5);
    EXPECT_EQ(wm->getOppPlayersBeforeLine(-20.5f), 4);
    EXPECT_EQ(wm->getOppPlayersBeforeLine(-51.0f), 0);

    // Half players count too.
    placePlayer(wm->setHalfPlayer(TI_OPP, 3), Point(-35.0f, 0.0f), 2.0f, 0);
    // A teammate at the same place must not change the count, so the total rises from 5 to 6 and
    // not to 7.
    placePlayer(wm->setHalfPlayer(TI_TMM, 3), Point(-35.0f, 0.0f), 2.0f, 0);
    EXPECT_EQ(wm->getOppPlayersBeforeLine(-20.0f), 6);
    // Opponents at -35, -30 and -20 lie between the lines; the goalkeeper at -50 and number 9 at
    // 10 do not.
    EXPECT_EQ(wm->getOppPlayersBetweenLines(-40.0f, 0.0f), 3);
}

TEST_F(NearestPlayerTest, DistanceOutsideTheField)
{
    struct Case
    {
        Point point;
        float distance;
    };
    // The field ends at x = 52.5 and y = 34 on either side of the centre. Outside a corner both
    // overshoots combine: (55.5, 38) is 3 and 4 over, which gives 5, and (-53.5, -34.5) is 1 and
    // 0.5 over, which gives the root of 1.25.
    const Case cases[] = {
        {Point(55.5f, 38.0f), 5.0f}, {Point(0.0f, 0.0f), 0.0f},   {Point(52.5f, 34.0f), 0.0f},
        {Point(-55.5f, 0.0f), 3.0f}, {Point(0.0f, -36.0f), 2.0f}, {Point(-53.5f, -34.5f), 1.118034f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WorldModel::getOutDistance(c.point), c.distance, 1e-5f) << c.point;

    placePlayer(wm->setBall(), Point(0.0f, 40.0f), 0.5f, 0);
    EXPECT_NEAR(wm->getBallOutDistance(), 6.0f, 1e-5f);
}

TEST_F(NearestPlayerTest, FieldAreasAreStrictExceptOurHalf)
{
    struct Case
    {
        Point point;
        bool oppShoot;
        bool ourShoot;
        bool oppField;
        bool ourField;
        bool ballInField;
    };
    // The rows sit on or just inside the limits: x above 30 or below -20 with y within 25 for the
    // shoot areas, and x = 0 belonging to our half. The ball counts as in the field up to, but not
    // including, 53 and 34.5, which is 0.5 beyond the field lines.
    const Case cases[] = {
        {Point(30.0f, 0.0f), false, false, true, false, true},
        {Point(30.1f, 24.9f), true, false, true, false, true},
        {Point(30.1f, 25.0f), false, false, true, false, true},
        {Point(-20.0f, 0.0f), false, false, false, true, true},
        {Point(-20.1f, -24.9f), false, true, false, true, true},
        {Point(0.0f, 0.0f), false, false, false, true, true},
        {Point(53.0f, 0.0f), true, false, true, false, false},
        {Point(52.9f, 34.4f), false, false, true, false, true},
        {Point(52.9f, 0.0f), true, false, true, false, true},
        {Point(-52.9f, -34.5f), false, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        Player& player = place(TI_TMM, 2, c.point);
        placePlayer(wm->setBall(), c.point, 0.5f, 0);
        EXPECT_EQ(WorldModel::isPlayerInOppShootArea(player), c.oppShoot) << c.point;
        EXPECT_EQ(WorldModel::isPlayerInOurShootArea(player), c.ourShoot) << c.point;
        EXPECT_EQ(WorldModel::isPlayerInOppField(player), c.oppField) << c.point;
        EXPECT_EQ(WorldModel::isPlayerInOurField(player), c.ourField) << c.point;
        EXPECT_EQ(wm->isBallInField(), c.ballInField) << c.point;
        // The static form, given a ball, must agree with the member that reads the model's own
        // ball.
        EXPECT_EQ(WorldModel::isBallInField(wm->getBall()), c.ballInField) << c.point;
    }
}

} // namespace
