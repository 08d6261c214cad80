// The goalkeeper against shots at its goal: its whole play-on decision, cycle by cycle, the
// keeper and the ball moved with the world model's own physics and the catch judged by the
// server's box.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "decision/GoalieDecision.h"
#include "foundation/Config.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigGroup.h"
#include "protocol/CatchCommand.h"
#include "support/WithBallScene.h"
#include "withoutball/GoaliePositioning.h"

namespace
{

using withballtest::WithBallScene;

class GoalieShotTable : public WithBallScene
{
protected:
    enum class Outcome
    {
        Caught,
        Goal,
        Wide,
        Short
    };
    struct Played
    {
        Outcome outcome = Outcome::Short;
        int cycle = 0;
        std::string trace; // one line a cycle
    };

    // A fresh world model of our goalkeeper, rested, in `mode`.
    void makeKeeper(PlayMode mode)
    {
        makeWorldModel(SIDE_LEFT, 1);
        config["Agent"]["Public"].add("LatestTrick", "false");
        scene().setPlayMode(mode);
        wm->setBody().setGoalie(true);
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
        setStamina(8000.0f);
    }

    // The keeper of the world model moved a cycle on by `command`: its new place, velocity and
    // body direction.
    void moveKeeper(const Command* command, Point& at, Vector& velocity, float& bodyDir) const
    {
        Body next = wm->getBody();
        next.simulateByAction(command, false);
        next.simulateByDynamics(false);
        at = next.getPos();
        velocity = next.getVel();
        bodyDir = next.getBodyDir();
    }

    // The keeper at `keeper` facing `bodyDir`, still; the ball kicked from `ball` with
    // `velocity` a cycle ago. Every cycle the keeper decides on what it sees (the ball's
    // place and velocity as they are), its command moves it, and a catch command holds the
    // ball when the ball lies in the catch box along the command's direction (within 90
    // degrees of the body, catchable_area_l long and catchable_area_w wide). A ball that
    // runs into the keeper's body stops there (the server's collision), a tenth of its speed
    // turned back. In the first cycle the keeper sees the ball `firstSightingError` off.
    Played play(Point keeper, float bodyDir, Point ball, Vector velocity, Vector firstSightingError = Vector())
    {
        makeKeeper(PLAY_ON);
        const float decay = wm->getBall().getDecay();
        Point k = keeper;
        Vector kv(0.0f, 0.0f);
        float body = bodyDir;
        Point b(ball.x + velocity.getX(), ball.y + velocity.getY());
        Vector bv(velocity.getX() * decay, velocity.getY() * decay);
        std::unique_ptr<Command> last;
        GoalieDecision decision(wm.get());
        Played played;
        for (int cycle = 1; cycle <= 40; ++cycle)
        {
            played.cycle = cycle;
            wm->setCurCycle(100 + cycle);
            SetUpScene(k, body);
            wm->setBody().setVel() = kv;
            placeBall(cycle == 1 ? Point(b.x + firstSightingError.getX(), b.y + firstSightingError.getY()) : b, bv);
            wm->updateCurInterCalculate();
            wm->updateBallStatus();
            library->lastBodyCycleCommand = last.get();
            Form form;
            decision.decide(0, form, *library);
            std::unique_ptr<Command> command = decision.getCommand();
            played.trace += "cycle " + std::to_string(cycle) + ": ball " + std::to_string(b.x) + " " +
                            std::to_string(b.y) + ", keeper " + std::to_string(k.x) + " " + std::to_string(k.y) +
                            " facing " + std::to_string(body) + ": " + (command ? command->toString() : "-") + "\n";
            if (const CatchCommand* catchCommand = dynamic_cast<const CatchCommand*>(command.get()))
            {
                const float direction = std::fmax(-90.0f, std::fmin(90.0f, catchCommand->getDirection()));
                Vector inBox(b.x - k.x, b.y - k.y);
                inBox.rotate(-(body + direction));
                const Body& agent = wm->getBody();
                if (inBox.getX() >= 0.0f && inBox.getX() <= agent.getCatchableAreaL() &&
                    std::fabs(inBox.getY()) <= 0.5f * agent.getCatchableAreaW())
                {
                    played.outcome = Outcome::Caught;
                    return played;
                }
            }
            moveKeeper(command.get(), k, kv, body);
            last = std::move(command);

            const Point nb(b.x + bv.getX(), b.y + bv.getY());
            const float dx = nb.x - b.x;
            const float dy = nb.y - b.y;
            const float length2 = dx * dx + dy * dy;
            const float t = length2 > 0.0f
                                ? std::fmax(0.0f, std::fmin(1.0f, ((k.x - b.x) * dx + (k.y - b.y) * dy) / length2))
                                : 0.0f;
            const Point met(b.x + t * dx, b.y + t * dy);
            const float bodyRadius = wm->getBody().getSize() + wm->getBall().getSize();
            if (met.getDistance(k) < bodyRadius && met.x > -52.5f)
            {
                b = met;
                bv = Vector(-0.1f * bv.getX(), -0.1f * bv.getY());
                continue;
            }
            if (nb.x < -52.5f)
            {
                const float y = b.y + dy * (-52.5f - b.x) / dx;
                played.outcome = std::fabs(y) < 7.01f ? Outcome::Goal : Outcome::Wide;
                return played;
            }
            b = nb;
            bv = Vector(bv.getX() * decay, bv.getY() * decay);
        }
        return played;
    }

    // Where the keeper waits at their free kick from `ball` after `cycles` of its positioning,
    // from `keeper` facing `bodyDir` (each command moves it); its body direction in `bodyDir`.
    Point waitAtFreeKick(Point keeper, float& bodyDir, Point ball, int cycles)
    {
        makeKeeper(FREE_KICK_OPP);
        GoaliePositioning positioning(wm.get());
        Vector velocity(0.0f, 0.0f);
        for (int cycle = 1; cycle <= cycles; ++cycle)
        {
            wm->setCurCycle(100 + cycle);
            SetUpScene(keeper, bodyDir);
            wm->setBody().setVel() = velocity;
            placeBall(ball, Vector(0.0f, 0.0f));
            positioning.getValue(*library);
            positioning.execute(form, *library);
            const std::unique_ptr<Command> command = positioning.getCommand();
            moveKeeper(command.get(), keeper, velocity, bodyDir);
        }
        return keeper;
    }
};

// Shots of the shot test's list (our frame: y turned over) that the keeper reaches from
// where it waits at the free kick before them (its point, facing the ball): the first ones
// its old plan let in, by plans that reached the ball only behind the goal line, dashed
// where the simulated plan waited, backed away along the ball's path, or took its place
// while the ball went in because the race of who reaches the ball first found nobody; the
// last a slow shot of the near-goal free kicks that passed 1.4 m from the keeper.
TEST_F(GoalieShotTable, TheKeeperCatchesTheShotsItCanReachFromItsWaitingPoint)
{
    struct Row
    {
        const char* name;
        Point ball;
        Vector velocity;
    };
    const Row rows[] = {
        {"list 12, 10.1 m, hard", Point(-43.72f, 5.07f), Vector(-2.33f, -0.68f)},
        {"list 18, 11.7 m, hard", Point(-41.47f, 4.01f), Vector(-2.46f, -0.11f)},
        {"list 21, 12.5 m, hard", Point(-48.21f, -11.78f), Vector(-0.62f, 2.52f)},
        {"list 34, 15.5 m, hard", Point(-37.27f, -2.69f), Vector(-2.54f, 0.20f)},
        {"list 36, 16.0 m, medium", Point(-36.50f, 0.0f), Vector(-1.86f, -0.76f)},
        {"list 55, 20.5 m, full", Point(-33.20f, 7.02f), Vector(-2.45f, -1.72f)},
        {"list 57, 21.1 m, hard", Point(-41.97f, 18.24f), Vector(-1.11f, -2.52f)},
        {"near-goal 2, slow", Point(-47.0f, 4.0f), Vector(-0.68f, -0.99f)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(row.ball);
        const float facing = std::atan2(row.ball.y - wait.y, row.ball.x - wait.x) * 180.0f / 3.14159265f;
        const Played played = play(wait, facing, row.ball, row.velocity);
        EXPECT_EQ(played.outcome, Outcome::Caught) << played.trace;
    }
}

// Their free kick 6-8 m from our goal's centre, off it (laid out of the goal area): the 9.15 m
// circle round the ball covers the goal mouth, and the keeper waits behind its goal line,
// facing the ball. From there it reaches slow shots at either post and at the centre; on the
// line from the ball to the goal's centre it stood too far off those at the ball's own post.
TEST_F(GoalieShotTable, FromBehindItsGoalLineTheKeeperCatchesSlowShotsAtEitherPost)
{
    const Point balls[] = {Point(-45.0f, 2.5f), Point(-45.0f, -2.5f), Point(-46.0f, 3.0f),
                           Point(-46.0f, -3.0f), Point(-45.5f, 2.0f), Point(-45.0f, -1.0f),
                           Point(-46.0f, 0.0f)};
    const float targets[] = {-6.0f, 0.0f, 6.0f};
    for (const Point& ball : balls)
        for (const float y : targets)
        {
            SCOPED_TRACE(::testing::Message() << "ball " << ball << " shot at y " << y);
            const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
            ASSERT_LT(wait.x, -52.5f) << wait;
            const float facing = std::atan2(ball.y - wait.y, ball.x - wait.x) * 180.0f / 3.14159265f;
            Vector velocity;
            velocity.setByPoints(ball, Point(-52.5f, y));
            velocity.setAsPolar(y == 0.0f ? 1.2f : 1.3f, velocity.getDirection());
            const Played played = play(wait, facing, ball, velocity);
            EXPECT_EQ(played.outcome, Outcome::Caught) << "waiting at " << wait << "\n" << played.trace;
        }
}

// The same free kick from (-46, 0) shot inside a post: the ball is caught only in the last
// cycle before it crosses the line. The keeper's first sighting of the moving ball, 8-9 m
// away, may be some decimetres off along the line of sight (the see's distance steps); with
// the ball seen nearer, it seemed to cross the line a cycle early, nothing seemed to catch
// it, and the keeper turned to run alongside its path where it passed nearest instead.
TEST_F(GoalieShotTable, AFirstSightingOffAlongTheLineOfSightKeepsTheCatchBeforeTheLine)
{
    const Point ball(-46.0f, 0.0f);
    const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
    for (const float nearer : {-0.4f, -0.2f, 0.2f, 0.4f})
        for (const float y : {-6.0f, 6.0f})
        {
            SCOPED_TRACE(::testing::Message() << "first seen " << nearer << " m nearer, shot at y " << y);
            Vector velocity;
            velocity.setByPoints(ball, Point(-52.5f, y));
            velocity.setAsPolar(1.3f, velocity.getDirection());
            const Played played = play(wait, 0.0f, ball, velocity, Vector(-nearer, 0.0f));
            EXPECT_EQ(played.outcome, Outcome::Caught) << "waiting at " << wait << "\n" << played.trace;
        }
}

// Their free kick 7-8 m out beside our goal's centre: the keeper waits straight behind the ball
// behind its goal line. The shot inside the ball's own post, a little harder than those its
// waiting point is worked out for, comes soonest; the keeper stood a little short of its point
// towards the goal's centre (as the server's noise and its seeing leave it). Facing the ball,
// it turned before its first dash and came a few decimetres short.
TEST_F(GoalieShotTable, BehindItsGoalLineTheKeeperWaitsReadyForTheShotAtTheBallsOwnPost)
{
    const Point balls[] = {Point(-46.0f, 3.0f), Point(-46.0f, -3.0f), Point(-45.0f, 2.5f),
                           Point(-45.0f, -2.5f)};
    for (const Point& ball : balls)
    {
        const float side = ball.y > 0.0f ? 1.0f : -1.0f;
        const Point wait = GoaliePositioning::getSetPlayWaitPoint(ball);
        ASSERT_LT(wait.x, -52.5f) << wait;
        ASSERT_NEAR(wait.y, ball.y, 0.1f) << wait;
        const Point start(wait.x, wait.y - side * 0.6f);
        SCOPED_TRACE(::testing::Message() << "ball " << ball << ", the keeper at " << start);
        float body = 180.0f;
        const Point keeper = waitAtFreeKick(start, body, ball, 5);
        ASSERT_LT(keeper.getDistance(start), 0.1f) << "stepped to " << keeper;
        Vector velocity;
        velocity.setByPoints(ball, Point(-52.5f, side * 6.0f));
        velocity.setAsPolar(1.3f, velocity.getDirection());
        const Played played = play(keeper, body, ball, velocity);
        EXPECT_EQ(played.outcome, Outcome::Caught) << "facing " << body << "\n" << played.trace;
    }
}

} // namespace
