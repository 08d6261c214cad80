/*
 * Checks that an Offense rates itself at -65535 and, when executed all the same, hands out the
 * positioning command for its own home point. For each case the world model, play mode, agent and
 * ball are set before a Library is built on them and the home points are computed; the Offense is
 * then compared with what library.positioning answers for the same number and point.
 */
#include <memory>

#include <gtest/gtest.h>

#include "WithoutBallScene.h"
#include "decision/Form.h"
#include "decision/Library.h"
#include "withoutball/Offense.h"
#include "withoutball/Positioning.h"

namespace
{

using wobtest::WithoutBallScene;

class OffenseTest : public WithoutBallScene
{
protected:
    Form form;
};

TEST_F(OffenseTest, IsNeverPreferredButRunsToTheOwnHomePointAsOffense)
{
    struct Case
    {
        unsigned int number;
        Point agent;
        Point ball;
    };
    const Case cases[] = {
        {7, Point(0.0f, 0.0f), Point(10.0f, 5.0f)},
        {9, Point(20.0f, -10.0f), Point(-20.0f, 0.0f)},
        {2, Point(-30.0f, 10.0f), Point(30.0f, -20.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        makeWorldModel(SIDE_LEFT, c.number);
        setPlayMode("play_on");
        placeAgent(c.agent, 0.0f);
        placeBall(c.ball, Vector(0.0f, 0.0f));
        Library library(wm.get(), CONFIGS_DIR "/Formation.conf");
        library.positioning->setHomePoints();

        Offense offense(wm.get());
        EXPECT_FLOAT_EQ(offense.getValue(library), -65535.0f);
        const Point home = library.positioning->getHomePoint(c.number);
        const Point asked = offense.getHomePoint(static_cast<int>(c.number), library);
        EXPECT_FLOAT_EQ(asked.x, home.x);
        EXPECT_FLOAT_EQ(asked.y, home.y);

        offense.execute(form, library);
        const std::unique_ptr<Command> handed = offense.getCommand();
        ASSERT_NE(handed, nullptr);
        EXPECT_EQ(handed->getCreator(), AT_OFFENSE);
        // Positioning is asked directly for the same target as a reference. The two command texts
        // must match while the creators differ: AT_NONE here, AT_OFFENSE after execute.
        const std::unique_ptr<Command> untagged = library.positioning->getPositioningCommand(home);
        ASSERT_NE(untagged, nullptr);
        EXPECT_EQ(untagged->getCreator(), AT_NONE);
        EXPECT_EQ(handed->toString(), untagged->toString());
    }
}

} // namespace
