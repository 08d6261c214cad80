#ifndef TESTS_WORLDMODEL_WORLDMODELFIXTURE_H
#define TESTS_WORLDMODEL_WORLDMODELFIXTURE_H

// Test fixture of the world-model tests: a world model with the recorded server's
// parameters and player types, playing on a chosen side with the agent in its slot, and
// helpers to build scenes of players directly.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/SExpression.h"
#include "support/MainLogCapture.h"
#include "support/MessageStreamFeeder.h"
#include "support/RecordedParameters.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace wmtest
{

// Our team's name in the recorded streams.
constexpr const char* TEAM_NAME = "Zelvan";

// The recorded player stream's lines.
inline const std::vector<std::string>& playerStream()
{
    static const std::vector<std::string> lines =
        MessageStreamFeeder::readLines(FIXTURE_DIR "/player-v13.txt");
    return lines;
}

// The recorded parameter messages: server_param, player_param and the 18 player types.
inline const std::vector<std::string>& parameterMessages()
{
    static const RecordedParameters parameters;
    return parameters.messages();
}

inline std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> message = SExpression::parse(text);
    EXPECT_NE(message, nullptr) << text;
    return message;
}

// A world model with the recorded parameters, our side and the agent wearing `number`.
class WorldModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageStreamFeeder::prepareConfig(TEAM_NAME);
        makeWorldModel(SIDE_LEFT, 1);
    }

    // A fresh world model (replacing the current one) with the parameters; a `number` of 0
    // leaves the body out of the player table.
    void makeWorldModel(Side side, unsigned int number)
    {
        wm = createWorldModel();
        wm->setFieldSide(side);
        if (number != 0)
        {
            wm->setBody().setUniNum(number);
            wm->replaceBodyInPlayersList(number);
        }
        for (const std::string& text : parameterMessages())
        {
            const std::unique_ptr<SExpression> message = parsed(text);
            const std::string_view kind = message->atomAt(0)->asString();
            if (kind == "server_param")
                ASSERT_TRUE(wm->initServerParam(*message));
            else if (kind == "player_param")
                ASSERT_TRUE(wm->initPlayerParam(*message));
            else
                ASSERT_TRUE(wm->initPlayerType(*message));
        }
    }

    // The world model under test; a test may return a class derived from it.
    virtual std::unique_ptr<WorldModel> createWorldModel() { return std::make_unique<WorldModel>(); }

    // Puts the agent at `pos`, facing `bodyDir` with its head at `headDir` (degrees), with
    // a view cone of half width `viewAngle`, well located.
    void placeBody(Point pos, float bodyDir, float headDir, float viewAngle = 60.0f)
    {
        Body& body = wm->setBody();
        body.setPos() = Vector(pos);
        body.setBodyDir(bodyDir);
        body.setHeadDir(headDir);
        body.setViewAngle(viewAngle);
        body.setPosDeviation(0.1f);
        body.setValidPosDeviation(0.1f);
    }

    // Makes `player` (a player or the ball) a record at `pos` with position deviation `deviation`,
    // last seen at world-model time `seeTime`, its relative vectors taken from the body.
    void placePlayer(Object& player, Point pos, float deviation, unsigned int seeTime)
    {
        const Body& body = wm->getBody();
        player.setPos() = Vector(pos);
        player.setVel() = Vector(0.0f, 0.0f);
        player.setPosDeviation(deviation);
        player.setValidPosDeviation(deviation);
        player.setSeeTime(seeTime);
        player.setAbsVec() = player.getPos() - body.getPos();
        player.setBodyVec() = player.getAbsVec();
        player.setBodyVec().rotate(-body.getBodyDir());
        player.setHeadVec() = player.getAbsVec();
        player.setHeadVec().rotate(-body.getHeadDir());
    }

    bool feedHear(const std::string& text) { return wm->parseHear(*parsed(text)); }

    // The see steps of the runtime for one message text; the result of parseSee.
    bool feedSee(const std::string& text)
    {
        const std::unique_ptr<SExpression> message = parsed(text);
        wm->resetObjects();
        const bool read = wm->parseSee(*message);
        wm->updateObjects();
        wm->updateSeeDeltaCyclesAfterSee();
        return read;
    }

    std::unique_ptr<WorldModel> wm;
};

} // namespace wmtest

#endif
