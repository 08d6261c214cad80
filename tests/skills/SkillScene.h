#ifndef TESTS_SKILLS_SKILLSCENE_H
#define TESTS_SKILLS_SKILLSCENE_H

// A constructed agent and ball with the recorded server's default parameters
// (tests/fixtures/player-v13.txt: server_param and the default player type), and helpers
// to read and apply the commands the skills build.

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/ConfigGroup.h"
#include "foundation/SExpression.h"
#include "foundation/Vector.h"
#include "protocol/Command.h"
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/TurnCommand.h"
#include "support/MainLogCapture.h"
#include "support/RecordedParameters.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"

namespace skilltest
{

// The (name value) pairs of the first parameter message of the recording that starts with
// `prefix`, from element `first` on; the test fails when there is none or it does not parse.
inline ConfigGroup recordedParameters(const std::string& prefix, unsigned int first)
{
    const std::optional<ConfigGroup> group = RecordedParameters().group(prefix, first);
    if (!group)
        ADD_FAILURE() << "no readable " << prefix << " in the recording";
    return group.value_or(ConfigGroup());
}

inline const ConfigGroup& serverParam()
{
    static const ConfigGroup group = recordedParameters("(server_param ", 1);
    return group;
}

// The default heterogeneous type (id 0), without its id pair.
inline const ConfigGroup& defaultPlayerType()
{
    static const ConfigGroup group = recordedParameters("(player_type (id 0)", 2);
    return group;
}

// A sense_body of protocol 13 that reports the stamina and effort, at rest.
inline std::string senseBodyText(float stamina, float effort)
{
    std::ostringstream text;
    text << "(sense_body 0 (view_mode high normal) (stamina " << stamina << " " << effort
         << " 130600) (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
            " (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0)"
            " (count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0))"
            " (collision none))";
    return text.str();
}

// The agent and the ball, both with the recorded parameters. Every setter keeps the ball's
// body-relative vector in step with the agent.
class Scene
{
public:
    Scene() : Scene(defaultPlayerType()) {}
    explicit Scene(const ConfigGroup& playerType) : Scene(serverParam(), playerType) {}
    Scene(const ConfigGroup& serverParams, const ConfigGroup& playerType)
    {
        body.setServerParamVars(serverParams);
        body.setType(0, playerType);
        ball.setServerParamVars(serverParams);
        setStamina(8000.0f);
        place(Point(0.0f, 0.0f), 0.0f);
    }

    Scene& place(const Point& pos, float bodyDir, const Vector& vel = Vector(0.0f, 0.0f))
    {
        body.setPos() = Vector(pos);
        body.setVel() = vel;
        body.setBodyDir(bodyDir);
        return relate();
    }
    Scene& setStamina(float stamina, float effort = 1.0f)
    {
        const std::unique_ptr<SExpression> message =
            SExpression::parse(senseBodyText(stamina, effort));
        EXPECT_TRUE(message != nullptr && body.parseSenseBody(*message, SIDE_LEFT));
        return *this;
    }
    Scene& putBall(const Point& pos, const Vector& vel = Vector(0.0f, 0.0f))
    {
        ball.setPos() = Vector(pos);
        ball.setVel() = vel;
        return relate();
    }
    // The ball at `distance` metres in `direction` degrees relative to the body.
    Scene& putBallRelative(float distance, float direction, const Vector& vel = Vector(0.0f, 0.0f))
    {
        Vector offset;
        offset.setAsPolar(distance, body.getBodyDir() + direction);
        return putBall((body.getPos() + offset).asPoint(), vel);
    }
    // Centre distance (metres) of agent and ball when they touch.
    float touching() const { return body.getSize() + ball.getSize(); }

    Body body;
    Ball ball;

private:
    Scene& relate()
    {
        const Vector absolute = ball.getPos() - body.getPos();
        ball.setAbsVec() = absolute;
        Vector relative = absolute;
        relative.rotate(-body.getBodyDir());
        ball.setBodyVec() = relative;
        return *this;
    }
};

// The command handed over by a skill, owned by the test.
inline std::unique_ptr<Command> take(Command* command) { return std::unique_ptr<Command>(command); }

inline const TurnCommand* asTurn(const Command* command)
{
    return dynamic_cast<const TurnCommand*>(command);
}
inline const DashCommand* asDash(const Command* command)
{
    return dynamic_cast<const DashCommand*>(command);
}

// Whether two commands are the same order: same kind, creator and values (within 1e-4).
inline ::testing::AssertionResult sameCommand(const Command* actual, const Command* expected)
{
    if (actual == nullptr || expected == nullptr)
    {
        if (actual == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "one command is null";
    }
    if (actual->getCreator() != expected->getCreator())
        return ::testing::AssertionFailure() << "creator " << actual->getCreator() << " vs "
                                             << expected->getCreator();
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f; };
    bool same = false;
    if (const TurnCommand* a = asTurn(actual); a != nullptr && asTurn(expected) != nullptr)
        same = near(a->getDirection(), asTurn(expected)->getDirection());
    else if (const DashCommand* d = asDash(actual); d != nullptr && asDash(expected) != nullptr)
        same = near(d->getPower(), asDash(expected)->getPower());
    else if (const auto* k = dynamic_cast<const KickCommand*>(actual);
             k != nullptr && dynamic_cast<const KickCommand*>(expected) != nullptr)
    {
        const auto* e = dynamic_cast<const KickCommand*>(expected);
        same = near(k->getPower(), e->getPower()) && near(k->getDirection(), e->getDirection());
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual->toString() << " vs " << expected->toString();
}

} // namespace skilltest

#endif
