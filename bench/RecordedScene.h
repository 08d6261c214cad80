#ifndef BENCH_RECORDEDSCENE_H
#define BENCH_RECORDEDSCENE_H

// The scene of the benchmarks: the recorded player stream up to its cycle 209, whose see
// message is completed to 21 identified players (the recording has only 13 clients); the
// ball rolls 11 m away as recorded or lies at the agent's feet.

#include <memory>
#include <string>
#include <vector>

#include "foundation/SExpression.h"
#include "support/MessageStreamFeeder.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/WorldModel.h"

namespace bench
{

const char* const TEAM_NAME = "Zelvan";
// The see message of cycle 209 (line 710), the richest with a ball: 8 numbered and 2 team
// opponents; the sense_body of that cycle is line 708.
constexpr std::size_t SEE_LINE = 710;
constexpr std::size_t SENSE_BODY_LINE = 708;

// The recorded see with the players it lacks: our 2 to 11 and their 1, 3 and 5, each as a
// full entry (distance, direction, changes, body and head direction); with `ballAtFeet` the
// ball lies 0.5 m ahead of the agent.
inline std::string completedSee(const std::string& see, bool ballAtFeet)
{
    std::string text = see;
    const std::string ball = "((b) 11 0 -0 0.1)";
    const std::size_t at = text.find(ball);
    if (at != std::string::npos && ballAtFeet)
        text.replace(at, ball.size(), "((b) 0.5 0 0 0)");
    std::string extra;
    for (int n = 2; n <= 11; ++n)
        extra += " ((p \"" + std::string(TEAM_NAME) + "\" " + std::to_string(n) + ") " +
                 std::to_string(6 + 3 * n) + " " + std::to_string(-60 + 11 * n) + " 0 0 " +
                 std::to_string(-90 + 17 * n) + " 0)";
    extra += " ((p \"Opp\" 1 goalie) 58 -2 0 0 180 0)";
    extra += " ((p \"Opp\" 3) 12 -20 -0.2 0.1 170 10)";
    extra += " ((p \"Opp\" 5) 9 15 -0.3 -0.2 -160 0)";
    const std::size_t end = text.rfind(')');
    text.insert(end, extra);
    return text;
}

// A world model fed the recorded stream up to the completed see of cycle 209.
class RecordedScene
{
public:
    explicit RecordedScene(bool ballAtFeet)
    {
        MessageStreamFeeder::prepareConfig(TEAM_NAME);
        model = std::make_unique<WorldModel>();
        feeder = std::make_unique<MessageStreamFeeder>(*model);
        const std::vector<std::string> lines =
            MessageStreamFeeder::readLines(FIXTURE_DIR "/player-v13.txt");
        if (lines.size() < SEE_LINE)
            return;
        for (std::size_t i = 0; i + 1 < SEE_LINE; ++i)
            feeder->feed(lines[i]);
        senseBodyText = lines[SENSE_BODY_LINE - 1];
        seeText = completedSee(lines[SEE_LINE - 1], ballAtFeet);
        senseBody = SExpression::parse(senseBodyText);
        see = SExpression::parse(seeText);
        ready = senseBody != nullptr && see != nullptr && handleSee(*see);
    }

    // The runtime's steps for a see message, without the decision layer's follow-ups.
    bool handleSee(const SExpression& message)
    {
        model->resetObjects();
        const bool read = model->parseSee(message);
        model->updateObjects();
        model->updateSeeDeltaCyclesAfterSee();
        model->logObjects();
        return read;
    }

    // The runtime's steps for a sense_body message (no command lost, none simulated).
    bool handleSenseBody(const SExpression& message)
    {
        model->setCurTime(model->getCurTime() + 1);
        Body& body = model->setBody();
        if (!body.parseSenseBody(message, model->getFieldSide()))
            return false;
        body.simulateByDynamics(true);
        body.completeParseSenseBody();
        const Body bodyCopy = body;
        model->simulateObjects(bodyCopy, nullptr);
        model->setCurCycle(body.getSenseBodyCycle());
        model->updateSeeDeltaCyclesAfterSenseBody();
        model->updatePlayModeRemainCycleAfterSenseBody();
        model->updateAfterSenseBody();
        model->logObjects();
        return true;
    }

    // Looks all around with a wide view: every trial direction counts as seen.
    void seeAllDirections()
    {
        Body& body = model->setBody();
        const float head = body.getHeadDir();
        const float angle = body.getViewAngle();
        body.setViewAngle(90.0f);
        for (float dir : {0.0f, 120.0f, 240.0f})
        {
            body.setHeadDir(dir);
            model->updateSeeDeltaCyclesAfterSee();
        }
        body.setHeadDir(head);
        body.setViewAngle(angle);
    }

    std::unique_ptr<WorldModel> model;
    std::unique_ptr<MessageStreamFeeder> feeder;
    std::string senseBodyText;
    std::string seeText;
    std::unique_ptr<SExpression> senseBody;
    std::unique_ptr<SExpression> see;
    bool ready = false;
};

} // namespace bench

#endif
