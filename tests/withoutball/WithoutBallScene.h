#ifndef TESTS_WITHOUTBALL_WITHOUTBALLSCENE_H
#define TESTS_WITHOUTBALL_WITHOUTBALLSCENE_H

// Scene builder of the without-ball behaviour tests: the prediction scene (a world model
// with the recorded parameters) plus the agent's stamina, the play mode, the goalkeeper
// switch of the configuration and helpers to read the commands the behaviours hand over.

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/Config.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigGroup.h"
#include "protocol/CatchCommand.h"
#include "protocol/DashCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/TurnCommand.h"
#include "worldmodel/PredictionScene.h"

namespace wobtest
{

inline const DashCommand* asDash(const Command* command)
{
    return dynamic_cast<const DashCommand*>(command);
}
inline const TurnCommand* asTurn(const Command* command)
{
    return dynamic_cast<const TurnCommand*>(command);
}

// Whether two commands are the same order: same kind, creator and wire text.
inline ::testing::AssertionResult sameCommand(const Command* actual, const Command* expected)
{
    if (actual == nullptr || expected == nullptr)
    {
        if (actual == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << (actual == nullptr ? "no command" : actual->toString()) << " vs "
               << (expected == nullptr ? "no command" : expected->toString());
    }
    if (actual->getCreator() != expected->getCreator())
        return ::testing::AssertionFailure()
               << "creator " << actual->getCreator() << " vs " << expected->getCreator();
    if (actual->toString() != expected->toString())
        return ::testing::AssertionFailure() << actual->toString() << " vs " << expected->toString();
    return ::testing::AssertionSuccess();
}

class WithoutBallScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        setLatestTrick(false);
        setStamina(8000.0f);
    }

    static void setLatestTrick(bool on)
    {
        config["Agent"]["Public"].add("LatestTrick", on ? "true" : "false");
    }

    // The agent's stamina and effort as a sense_body reports them; position, facing and
    // velocity are kept.
    void setStamina(float stamina, float effort = 1.0f) { senseBody(stamina, effort, 0, 0); }

    // A sense_body with the catch or kick count given (the rest kept): a count other than the
    // last one shows a catch or kick carried out in the cycle before.
    void setCatchCount(int catches)
    {
        const Body& body = wm->getBody();
        senseBody(body.getStamina(), body.getEffort(), catches, body.getKickCount());
    }
    void setKickCount(int kicks)
    {
        const Body& body = wm->getBody();
        senseBody(body.getStamina(), body.getEffort(), body.getCatchCount(), kicks);
    }

    // Parses a sense_body with these values; position, facing and velocity are kept.
    void senseBody(float stamina, float effort, int catches, int kicks)
    {
        Body& body = wm->setBody();
        const Vector pos = body.getPos();
        const Vector vel = body.getVel();
        const float bodyDir = body.getBodyDir();
        const float headDir = body.getHeadDir();
        std::ostringstream text;
        text << "(sense_body 0 (view_mode high normal) (stamina " << stamina << " " << effort
             << " 130600) (speed 0 0) (head_angle 0) (kick " << kicks << ") (dash 0) (turn 0) (say 0)"
                " (turn_neck 0) (catch " << catches << ") (move 0) (change_view 0) (arm (movable 0) (expires 0)"
                " (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0)"
                " (count 0)) (collision none))";
        const std::unique_ptr<SExpression> message = SExpression::parse(text.str());
        ASSERT_TRUE(message != nullptr && body.parseSenseBody(*message, SIDE_LEFT));
        body.setPos() = pos;
        body.setVel() = vel;
        body.setBodyDir(bodyDir);
        body.setHeadDir(headDir);
    }

    // The referee's play mode, by its wire text ("play_on", "free_kick_r", ...).
    void setPlayMode(const std::string& refereeText)
    {
        ASSERT_TRUE(feedHear("(hear 0 referee " + refereeText + ")")) << refereeText;
    }

    // The agent at `pos` facing `bodyDir`, moving with `vel`.
    void placeAgent(Point pos, float bodyDir, Vector vel = Vector(0.0f, 0.0f))
    {
        SetUpScene(pos, bodyDir);
        wm->setBody().setVel() = vel;
    }

    // Metres within which the agent kicks the ball.
    float kickable() const
    {
        const Body& body = wm->getBody();
        return body.getSize() + body.getKickableMargin() + wm->getBall().getSize();
    }

    // Metres within which the agent, as goalkeeper, catches the ball.
    float catchRadius() const
    {
        const Body& body = wm->getBody();
        return std::hypot(body.getCatchableAreaL(), 0.5f * body.getCatchableAreaW());
    }
};

} // namespace wobtest

#endif
