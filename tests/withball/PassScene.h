#ifndef TESTS_WITHBALL_PASSSCENE_H
#define TESTS_WITHBALL_PASSSCENE_H

// Scene builder of the pass tests: a world model with the recorded parameters at a
// running clock, the agent (number 1) with the ball at its feet, teammates and opponents
// placed directly, and a Library with the team's formation.

#include <memory>

#include "decision/Form.h"
#include "decision/Library.h"
#include "withoutball/Positioning.h"
#include "worldmodel/PredictionScene.h"

namespace passtest
{

// World-model time of the scenes: well past the first cycles.
constexpr unsigned int SCENE_TIME = 100;
// Where the opponents that a scene does not place are held (metres).
constexpr float PARK_X = -52.0f;
constexpr float PARK_Y = -33.0f;

class PassScene : public prediction::PredictionScene
{
protected:
    void SetUp() override
    {
        PredictionScene::SetUp();
        wm->setCurTime(SCENE_TIME);
        parkOpponents();
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    // Some pass ratings read the opponents' held positions without asking whether they
    // are known: the records no scene places wait, unknown, in our far corner.
    void parkOpponents()
    {
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            Player& player = wm->setFullPlayer(TI_OPP, i);
            player.setPos() = Vector(PARK_X, PARK_Y);
            player.setPosDeviation(20.0f);
            player.setValidPosDeviation(20.0f);
        }
    }

    // The agent at `pos` facing `bodyDir`, with the ball at rest touching it straight
    // ahead, and a fresh view all around.
    void placeAgentWithBall(Point pos, float bodyDir = 0.0f)
    {
        SetUpScene(pos, bodyDir);
        const float gap = wm->getBody().getSize() + wm->getBall().getSize() + 0.05f;
        placeBall(Point(pos.x + gap * Degree::cos(bodyDir), pos.y + gap * Degree::sin(bodyDir)),
                  Vector(0.0f, 0.0f));
    }

    // A teammate (uniform number 2 to 11) standing at `pos`, seen now.
    Player& teammate(unsigned int number, Point pos, bool goalie = false)
    {
        return placeFull(TI_TMM, number, pos, 0.0f, goalie);
    }

    // An opponent standing at `pos` facing our goal, seen now.
    Player& opponent(unsigned int number, Point pos, bool goalie = false)
    {
        return placeFull(TI_OPP, number, pos, 180.0f, goalie);
    }

    // Their goalkeeper in goal and two defenders: the offside line at `lineX`.
    void defendersAt(float lineX)
    {
        opponent(1, Point(51.0f, 0.0f), true);
        opponent(2, Point(lineX, 25.0f));
        opponent(3, Point(lineX, -25.0f));
    }

    void playOn() { ASSERT_TRUE(feedHear("(hear 0 referee play_on)")); }

    // What the top level does before a body decision: home points and the current race.
    void refresh()
    {
        library->positioning->setHomePoints();
        wm->updateCurInterCalculate();
    }

    std::unique_ptr<Library> library;
};

} // namespace passtest

#endif
