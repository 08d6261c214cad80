#ifndef TESTS_WITHOUTBALL_POSITIONINGSCENE_H
#define TESTS_WITHOUTBALL_POSITIONINGSCENE_H

// Scene builder of the positioning, block and defense tests: a world model with the
// recorded parameters in which the test sets the play mode, places the agent with a chosen
// uniform number and stamina, the ball and players, and a Library that loads the shipped
// formation file.

#include <memory>
#include <sstream>
#include <string>

#include "decision/Library.h"
#include "worldmodel/PredictionScene.h"
#include "withoutball/Positioning.h"

namespace postest
{

// A world model whose play modes a test sets directly.
class ModeWorldModel : public WorldModel
{
public:
    void setPlayMode(PlayMode mode) { playMode = mode; }
};

class PositioningScene : public prediction::PredictionScene
{
protected:
    std::unique_ptr<WorldModel> createWorldModel() override
    {
        return std::make_unique<ModeWorldModel>();
    }

    // A fresh world model with the agent wearing `number` at `pos` facing `bodyDir`, full
    // stamina, in play mode `mode`; the ball at `ball`, still; a fresh Library.
    void makeScene(unsigned int number, Point pos, float bodyDir, PlayMode mode, Point ball)
    {
        library.reset();
        makeWorldModel(SIDE_LEFT, number);
        SetUpScene(pos, bodyDir);
        setStamina(8000.0f);
        setMode(mode);
        placeBall(ball, Vector(0.0f, 0.0f));
        library = std::make_unique<Library>(wm.get(), CONFIGS_DIR "/Formation.conf");
    }

    void setMode(PlayMode mode, VirtualPlayMode virtualMode = NO_VIRTUAL_PLAY_MODE)
    {
        static_cast<ModeWorldModel&>(*wm).setPlayMode(mode);
        wm->setVirtualPlayMode(virtualMode);
    }

    // The agent's stamina through a sense_body, as the server reports it.
    void setStamina(float stamina)
    {
        std::ostringstream text;
        text << "(sense_body 0 (view_mode high normal) (stamina " << stamina
             << " 1 130600) (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0)"
                " (turn_neck 0) (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
                " (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0)"
                " (count 0)) (collision none))";
        const std::unique_ptr<SExpression> message = SExpression::parse(text.str());
        ASSERT_TRUE(message != nullptr);
        ASSERT_TRUE(wm->setBody().parseSenseBody(*message, SIDE_LEFT));
    }

    // An opponent goalkeeper deep in its goal and a field opponent at x `lineX`: their
    // offside line stands at `lineX`.
    void setOppOffsideLine(float lineX)
    {
        placeFull(TI_OPP, 1, Point(51.0f, 0.0f), 180.0f, true);
        placeFull(TI_OPP, 2, Point(lineX, 30.0f), 180.0f);
    }

    Positioning& positioning() { return *library->positioning; }

    std::unique_ptr<Library> library;
};

// Prints a point in failure messages.
inline std::string text(Point p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

} // namespace postest

#endif
