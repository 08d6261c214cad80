#ifndef TESTS_WORLDMODEL_WORLDMODELFIXTURE_H
#define TESTS_WORLDMODEL_WORLDMODELFIXTURE_H

// Test fixture of the world-model tests: a world model with the recorded server's
// parameters and player types, playing on a chosen side with the agent in its slot, and
// helpers to build scenes of players directly.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/LogStream.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "support/MessageStreamFeeder.h"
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
inline std::vector<std::string> parameterMessages()
{
    std::vector<std::string> messages;
    for (const std::string& line : playerStream())
        if (line.rfind("(server_param ", 0) == 0 || line.rfind("(player_param ", 0) == 0 ||
            line.rfind("(player_type ", 0) == 0)
            messages.push_back(line);
    return messages;
}

inline std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> message = SExpression::parse(text);
    EXPECT_NE(message, nullptr) << text;
    return message;
}

// Routes "MainLog" into a string while it lives.
class MainLogCapture
{
public:
    explicit MainLogCapture(const Timer* timer = nullptr)
    {
        logger.add("MainLog", new LogStream(&text, timer));
    }
    ~MainLogCapture() { logger.add("MainLog", new LogNull()); }
    MainLogCapture(const MainLogCapture&) = delete;
    MainLogCapture& operator=(const MainLogCapture&) = delete;

    std::string str() const { return text.str(); }
    bool contains(const std::string& part) const { return str().find(part) != std::string::npos; }
    // The log's lines without their time prefix ("  0000. ").
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line.size() >= 8 ? line.substr(8) : line);
        return result;
    }
    void clear() { text.str(std::string()); }

private:
    std::ostringstream text;
};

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
            const std::string kind = message->atomAt(0)->asString();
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
