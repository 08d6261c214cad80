#ifndef TESTS_DECISION_HEADSAYSCENE_H
#define TESTS_DECISION_HEADSAYSCENE_H

// Scene builder of the neck, view, say, radar and pointing tests: the prediction scene
// (recorded parameters, agent, ball and players placed directly) on a world model whose
// play mode, ball status and clock the test sets.

#include <memory>
#include <string>

#include "support/SceneWorldModel.h"
#include "worldmodel/PredictionScene.h"

namespace headsaytest
{

using HeadSayWorldModel = SceneWorldModel;

class HeadSayScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        prediction::PredictionScene::SetUp();
        scene().setPlayMode(PLAY_ON);
    }

    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<HeadSayWorldModel>();
    }

    HeadSayWorldModel& scene() { return static_cast<HeadSayWorldModel&>(*wm); }

    // A fresh scene with the agent wearing `number`.
    void useAgent(unsigned number)
    {
        makeWorldModel(SIDE_LEFT, number);
        scene().setPlayMode(PLAY_ON);
    }

    // The ball placed at rest and seen, with its velocity, at the current time.
    Ball& placeSeenBall(Point pos, Vector vel = Vector(0.0f, 0.0f))
    {
        Ball& ball = placeBall(pos, vel);
        ball.setSeeTime(wm->getCurTime());
        ball.setVelSeeTime(wm->getCurTime());
        return ball;
    }

    // Hands the world model built so far over (for a speaker) and builds a fresh one with
    // the agent wearing `number` (a hearer).
    std::unique_ptr<WorldModel> takeAndMakeAnother(unsigned number)
    {
        std::unique_ptr<WorldModel> taken = std::move(wm);
        makeWorldModel(SIDE_LEFT, number);
        scene().setPlayMode(PLAY_ON);
        return taken;
    }

    // A hear message as the server delivers a teammate's say.
    static std::string fromTeammate(unsigned sender, const std::string& text)
    {
        return "(hear 12 -30 our " + std::to_string(sender) + " \"" + text + "\")";
    }
};

} // namespace headsaytest

#endif
