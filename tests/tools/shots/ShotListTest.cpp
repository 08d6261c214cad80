/*
 * Feeds shot lists to the reader as text and checks the parsed values, the exact error messages
 * and the list that ships with the tools. Every parsed shot keeps the number of its line in the
 * file, which later messages rely on. The shipped list is also checked against the ball's motion,
 * so an edit that makes a shot miss or fall short fails here.
 */
#include "tools/shots/ShotList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The name passed to the reader only labels its errors; the shots come from the text.
bool readText(const std::string& text, std::vector<Shot>& shots, std::string& error)
{
    std::istringstream in(text);
    return ShotList::read(in, "shots.txt", shots, error);
}

TEST(ShotList, ReadsShotsAndSkipsCommentsAndBlankLines)
{
    std::vector<Shot> shots;
    std::string error;
    ASSERT_TRUE(readText("# shots at our goal\n"
                         "\n"
                         "-40 5 -2.5 -0.3   # near post\n"
                         "  \t\n"
                         "-36.5\t-8 -2.5e0 0.6\r\n"
                         "-42.26 1.81 -2.99 -0.09",
                         shots, error))
        << error;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].line, 3);
    EXPECT_DOUBLE_EQ(shots[0].vy, -0.3);
    EXPECT_EQ(shots[1].line, 5);
    EXPECT_DOUBLE_EQ(shots[1].x, -36.5);
    EXPECT_DOUBLE_EQ(shots[1].vx, -2.5);
    EXPECT_EQ(shots[2].line, 6);
    // Measured to the goal's centre at (-52.5, 0): 12.5 m along x and 5 m across.
    EXPECT_NEAR(shots[0].distance(), std::hypot(12.5, 5.0), 1e-12);
}

// A bad file names itself and the line, and nothing of it is taken.
TEST(ShotList, RejectsBadLinesNamingTheFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Values that parse but are not finite, nan and 1e999, are refused like words. The speed is
    // that of both components together: hypot(3, 0.1) = 3.001666.
    const Case cases[] = {
        {"-40 5 -2.5\n", "shots.txt:1: expected 4 numbers \"X Y VX VY\", found 3"},
        {"# c\n-40 5 -2.5 0 1\n", "shots.txt:2: expected 4 numbers \"X Y VX VY\", found more"},
        {"-40 5 -2.5 0\n-40 five -2.5 0\n", "shots.txt:2: y is not a number: 'five'"},
        {"-40 5 -2,5 0\n", "shots.txt:1: vx is not a number: '-2,5'"},
        {"-40 5 nan 0\n", "shots.txt:1: vx is not a number: 'nan'"},
        {"-40 5 1e999 0\n", "shots.txt:1: vx is not a number: '1e999'"},
        {"-60 5 -2.5 0\n", "shots.txt:1: start point outside the field"},
        {"-40 35 -2.5 0\n", "shots.txt:1: start point outside the field"},
        {"-40 5 -3 0.1\n", "shots.txt:1: speed 3.001666 above the ball's top speed 3.0"},
        {"-40 5 0 0\n", "shots.txt:1: no velocity"},
        {"# only comments\n\n", "shots.txt: no shot in the file"},
        {"", "shots.txt: no shot in the file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts with one shot, so a reader that clears the list or appends before failing is
        // noticed.
        std::vector<Shot> shots{Shot{}};
        std::string error;
        EXPECT_FALSE(readText(c.text, shots, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(shots.size(), 1u);
    }
}

TEST(ShotList, RejectsAHugeLineWithoutHoldingIt)
{
    std::vector<Shot> shots;
    std::string error;
    // The long line is all spaces and would otherwise be skipped as blank, so the length limit has
    // to come first.
    EXPECT_FALSE(readText("-40 5 -2.5 0\n" + std::string(1 << 20, ' ') + "\n", shots, error));
    EXPECT_EQ(error, "shots.txt:2: line longer than 1000 characters");
}

// The shipped list: 60 shots from 10 to 28 m, each reaching the goal line between the posts
// within the 40 cycles of a flight (ball_decay 0.94, no keeper, no noise).
TEST(ShotList, ShippedShotsReachTheGoalBetweenThePosts)
{
    std::vector<Shot> shots;
    std::string error;
    ASSERT_TRUE(ShotList::readFile(CONFIGS_DIR "/../tools/shots/goalie-shots.txt", shots, error)) << error;
    EXPECT_EQ(shots.size(), 60u);
    for (const Shot& shot : shots)
    {
        SCOPED_TRACE("line " + std::to_string(shot.line));
        EXPECT_GE(shot.distance(), 10.0);
        EXPECT_LE(shot.distance(), 28.0);
        // Stops the test here, because the next step divides by this speed and needs a ball moving
        // towards the goal.
        ASSERT_LT(shot.vx, 0.0);
        const double cycles = (shot.x + 52.5) / -shot.vx;  // of straight flight at the start speed
        // Decay shrinks both velocity components alike, so the path stays straight and crosses the
        // line at this y however much the ball slows.
        const double yAtLine = shot.y + shot.vy * cycles;
        EXPECT_LT(std::fabs(yAtLine), 7.01);
        const double path = std::hypot(shot.x + 52.5, yAtLine - shot.y);
        // Sum of 40 steps that each shrink by 0.94: about 15.3 times the start speed, so a shot at
        // 2.0 rolls some 30.5 m.
        const double travel40 = std::hypot(shot.vx, shot.vy) * (1.0 - std::pow(0.94, 40)) / 0.06;
        EXPECT_GT(travel40, path);
    }
}

} // namespace
