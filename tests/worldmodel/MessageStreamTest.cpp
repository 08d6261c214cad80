#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/MessageStreamFeeder.h"
#include "support/RecordedClientCommands.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// One row of a ground-truth file: the recorded player and the ball in the server's frame.
struct TruthRow
{
    unsigned int index = 0;
    float x = 0, y = 0, ballX = 0, ballY = 0;
};

std::vector<TruthRow> readTruth(const std::string& path)
{
    std::vector<TruthRow> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        TruthRow row;
        float cycle, body, neck, vx, vy;
        fields >> row.index >> cycle >> row.x >> row.y >> body >> neck >> vx >> vy >> row.ballX >>
            row.ballY;
        rows.push_back(row);
    }
    return rows;
}

// Records what the world model believes after each message of the stream.
class StreamRecorder : public MessageStreamFeeder::Observer
{
public:
    struct RefereeStep
    {
        std::string text;
        PlayMode playMode;
        VirtualPlayMode virtualPlayMode;
        unsigned int remain;
    };

    void afterSenseBody(WorldModel& wm) override
    {
        ++senseBodies;
        recordGoalPause(wm);
    }

    void afterSee(WorldModel& wm) override
    {
        recordGoalPause(wm);
        SeeState state;
        state.senseBodyIndex = senseBodies - 1;
        state.bodyPos = wm.getBody().getPos();
        state.ballSeen = wm.getBall().getSeeTime() == wm.getCurTime() && wm.getBall().isValid();
        state.ballPos = wm.getBall().getPos();
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
            state.validOpponents += wm.getFullPlayer(TI_OPP, i).isValid() ? 1 : 0;
        for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
            state.validOpponents += wm.getHalfPlayer(TI_OPP, i).isValid() ? 1 : 0;
        sees.push_back(state);
    }

    void afterHear(WorldModel& wm, const SExpression& message) override
    {
        const SExpAtomic* speaker = message.atomAt(2);
        if (speaker != nullptr && speaker->asString() == "referee")
            referee.push_back({std::string(message.atomAt(3)->asString()), wm.getPlayMode(),
                               wm.getVirtualPlayMode(), wm.getPlayModeRemainCycle()});
    }

    struct SeeState
    {
        int senseBodyIndex = -1;
        Vector bodyPos;
        bool ballSeen = false;
        Vector ballPos;
        unsigned int validOpponents = 0;
    };
    // The ball after each sense_body and see from a goal call to the kick-off.
    struct BallState
    {
        int senseBodyIndex;
        Vector pos;
        float speed;
    };
    void recordGoalPause(const WorldModel& wm)
    {
        if (wm.getPlayMode() == GOAL || wm.getPlayMode() == GOAL_OPP)
            goalPause.push_back(
                {senseBodies - 1, wm.getBall().getPos(), wm.getBall().getVel().getMagnitude()});
    }

    int senseBodies = 0;
    std::vector<SeeState> sees;
    std::vector<BallState> goalPause;
    std::vector<RefereeStep> referee;
};

// The recorded player stream fed as the runtime would, with the recorded client's commands.
class MessageStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageStreamFeeder::prepareConfig(TEAM_NAME); }

    void feedStream(const char* fixture, float moveX, bool goalie, std::ostream* mainLog = nullptr)
    {
        wm = std::make_unique<WorldModel>();
        feeder = std::make_unique<MessageStreamFeeder>(*wm);
        commands = std::make_unique<RecordedClientCommands>(moveX, 0.0f);
        feeder->setBodyCommands(commands.get());
        feeder->setObserver(&recorder);
        feeder->setGoalie(goalie);
        if (mainLog != nullptr)
            feeder->setMainLog(mainLog);
        rejected = feeder->feedAll(
            MessageStreamFeeder::readLines(std::string(FIXTURE_DIR) + "/" + fixture));
    }

    std::unique_ptr<WorldModel> wm;
    std::unique_ptr<MessageStreamFeeder> feeder;
    std::unique_ptr<RecordedClientCommands> commands;
    StreamRecorder recorder;
    unsigned int rejected = 0;
};

TEST_F(MessageStreamTest, PlayerStreamIsHandledWithoutRejection)
{
    feedStream("player-v13.txt", -10.0f, false);
    EXPECT_EQ(rejected, 0u);
    EXPECT_TRUE(feeder->rejected().empty()) << feeder->rejected().front();
    const MessageStreamFeeder::Counts& counts = feeder->counts();
    EXPECT_EQ(counts.init, 1u);
    EXPECT_EQ(counts.parameters, 20u);
    EXPECT_EQ(counts.changePlayerType, 12u);
    EXPECT_EQ(counts.senseBody, 421u);
    EXPECT_EQ(counts.see, 210u);
    EXPECT_EQ(counts.hear, 355u);
    EXPECT_EQ(counts.skipped, 1u); // (ok synch_see)
    EXPECT_EQ(wm->getCurTime(), 421u);
    EXPECT_EQ(wm->getCurCycle(), 300u);
    EXPECT_EQ(wm->getFieldSide(), SIDE_RIGHT);
    EXPECT_EQ(&wm->getFullPlayer(TI_TMM, 0), &wm->getBody());
    // At the kick-off the server gave teammate 2 type 1.
    EXPECT_EQ(wm->getFullPlayer(TI_TMM, 1).getType(), 1u);
}

TEST_F(MessageStreamTest, PlayModeFollowsTheReferee)
{
    feedStream("player-v13.txt", -10.0f, false);
    struct Expected
    {
        const char* text;
        PlayMode playMode;
        VirtualPlayMode virtualPlayMode;
        unsigned int remain;
    };
    // We play on the right: the left side's texts are the opponents'. The server drops a
    // kick-off nobody takes after "drop_ball_time" (100) cycles, as it drops a free kick.
    const Expected expected[] = {
        {"kick_off_l", KICK_OFF_OPP, NO_VIRTUAL_PLAY_MODE, 100},
        {"play_on", PLAY_ON, NO_VIRTUAL_PLAY_MODE, 0},
        {"goal_l_1", GOAL_OPP, NO_VIRTUAL_PLAY_MODE, 50},
        {"kick_off_r", KICK_OFF, NO_VIRTUAL_PLAY_MODE, 100},
        {"drop_ball", KICK_OFF, DROP_BALL, 0},
        {"play_on", PLAY_ON, NO_VIRTUAL_PLAY_MODE, 0},
        {"goal_l_2", GOAL_OPP, NO_VIRTUAL_PLAY_MODE, 50},
        {"kick_off_r", KICK_OFF, NO_VIRTUAL_PLAY_MODE, 100},
    };
    ASSERT_EQ(recorder.referee.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(recorder.referee[i].text, expected[i].text) << "step " << i;
        EXPECT_EQ(recorder.referee[i].playMode, expected[i].playMode) << "step " << i;
        EXPECT_EQ(recorder.referee[i].virtualPlayMode, expected[i].virtualPlayMode) << "step " << i;
        EXPECT_EQ(recorder.referee[i].remain, expected[i].remain) << "step " << i;
    }
    // The last kick-off came after the last sense_body; the kick-off before it had its 100
    // cycles counted down by the sense_body messages until the drop ball.
    EXPECT_EQ(wm->getPlayMode(), KICK_OFF);
}

TEST_F(MessageStreamTest, ObjectTablesShowTheBallAndTheOpponents)
{
    std::ostringstream mainLog;
    feedStream("player-v13.txt", -10.0f, false, &mainLog);
    const std::string log = mainLog.str();

    unsigned int seesWithBall = 0;
    unsigned int seesWithOpponents = 0;
    for (const StreamRecorder::SeeState& see : recorder.sees)
    {
        seesWithBall += see.ballSeen ? 1 : 0;
        seesWithOpponents += see.validOpponents > 0 ? 1 : 0;
    }
    // 80 see messages hold the ball (76 after the kick-off), most hold opponents.
    EXPECT_GE(seesWithBall, 70u);
    EXPECT_GE(seesWithOpponents, 150u);

    // Two tables per cycle at least, the ball line always, opponents' lines often.
    const auto count = [&log](const std::string& pattern) {
        const std::regex re(pattern);
        return std::distance(std::sregex_iterator(log.begin(), log.end(), re),
                             std::sregex_iterator());
    };
    // One table per sense_body, per see and per teammate's say message.
    EXPECT_EQ(count("\\. Body Pos\\("), 421 + 210 + 83);
    EXPECT_EQ(count("\\. Ball Pos\\("), 421 + 210 + 83);
    EXPECT_GE(count("\\. Ball Pos\\([^\n]* PoD[0-9]\\.[0-9]{2} "), 200);
    EXPECT_GE(count("\\. OppF[0-9]+ Pos\\("), 1000);
    EXPECT_GE(count("\\. OurF2 Pos\\("), 100);
    EXPECT_EQ(count("\\. OurF1 "), 0);
    EXPECT_EQ(count("\n\\[0300\\]\n"), 1);
    EXPECT_EQ(count("RecStr: \\(see 299 "), 1);
}

TEST_F(MessageStreamTest, LocalisationAgreesWithTheGroundTruth)
{
    feedStream("player-v13.txt", -10.0f, false);
    const std::vector<TruthRow> truth = readTruth(FIXTURE_DIR "/player-v13.truth.txt");
    ASSERT_EQ(truth.size(), 400u);
    double bodyError = 0.0, bodyWorst = 0.0, ballError = 0.0, ballWorst = 0.0;
    unsigned int bodyCount = 0, ballCount = 0;
    for (const StreamRecorder::SeeState& see : recorder.sees)
    {
        // The truth starts with the 22nd sense_body; a see belongs to the step before it.
        if (see.senseBodyIndex < 21)
            continue;
        const TruthRow& row = truth[static_cast<std::size_t>(see.senseBodyIndex - 21)];
        ASSERT_EQ(row.index, static_cast<unsigned int>(see.senseBodyIndex));
        // We play on the right: the program's frame is the server's turned by 180 degrees
        // and mirrored in y, so (x, y) becomes (-x, y).
        const double body = std::hypot(see.bodyPos.getX() + row.x, see.bodyPos.getY() - row.y);
        bodyError += body;
        bodyWorst = std::max(bodyWorst, body);
        ++bodyCount;
        if (see.ballSeen)
        {
            const double ball =
                std::hypot(see.ballPos.getX() + row.ballX, see.ballPos.getY() - row.ballY);
            ballError += ball;
            ballWorst = std::max(ballWorst, ball);
            ++ballCount;
        }
    }
    ASSERT_EQ(bodyCount, 200u);
    ASSERT_GE(ballCount, 70u);
    EXPECT_LT(bodyError / bodyCount, 0.15);
    EXPECT_LT(bodyWorst, 0.6);
    EXPECT_LT(ballError / ballCount, 0.7);
    EXPECT_LT(ballWorst, 2.0);
}

TEST_F(MessageStreamTest, BallRestsFromAGoalCallToTheKickOff)
{
    feedStream("player-v13.txt", -10.0f, false);
    const std::vector<TruthRow> truth = readTruth(FIXTURE_DIR "/player-v13.truth.txt");
    // Two goals, each followed by a pause of 51 steps with a see every second step.
    ASSERT_GE(recorder.goalPause.size(), 140u);
    double worst = 0.0;
    const StreamRecorder::BallState* fastest = &recorder.goalPause.front();
    for (const StreamRecorder::BallState& ball : recorder.goalPause)
    {
        if (ball.speed > fastest->speed)
            fastest = &ball;
        const TruthRow& row = truth[static_cast<std::size_t>(ball.senseBodyIndex - 21)];
        worst = std::max<double>(worst, std::hypot(ball.pos.getX() + row.ballX, ball.pos.getY() - row.ballY));
    }
    EXPECT_EQ(fastest->speed, 0.0f) << "at sense_body " << fastest->senseBodyIndex;
    // Far away in the goal: the seen distance is quantised to about 5 %.
    EXPECT_LT(worst, 2.0);
}

TEST_F(MessageStreamTest, GoalieStreamIsHandledWithoutRejection)
{
    feedStream("goalie-v13.txt", -50.0f, true);
    EXPECT_EQ(rejected, 0u);
    EXPECT_EQ(feeder->counts().senseBody, 81u);
    EXPECT_EQ(feeder->counts().see, 40u);
    EXPECT_TRUE(wm->getBody().isGoalie());
    EXPECT_EQ(wm->getPlayMode(), PLAY_ON);
    // Where the ground truth has it after the last step: (53.12, -2.28) in the server's
    // frame, near its own goal on the right.
    EXPECT_NEAR(wm->getBody().getPos().getX(), -53.12f, 1.0f);
    EXPECT_NEAR(wm->getBody().getPos().getY(), -2.28f, 1.0f);
}

TEST_F(MessageStreamTest, DistortedStreamsNeverBreakTheModel)
{
    // Every number of the stream replaced by one value: counts, indices and values out of
    // every range the server keeps to.
    // Unknown referee texts are echoed on standard output; keep the test's output clean.
    testing::internal::CaptureStdout();
    const std::vector<std::string> lines = playerStream();
    const std::regex number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?");
    struct Case
    {
        const char* replacement;
        // Also in server_param, sense_body and see: as parameters or sensed values, numbers
        // within the field's range make the agent's localisation search wide areas, which
        // is slow (not wrong), so those messages stay as recorded for them.
        bool everywhere;
    };
    const Case cases[] = {{"-1", true},       {"0", true},     {"12", false},
                          {"64", false},      {"65", false},   {"99999999", true},
                          {"1e30", true},     {"nan", true},   {"-inf", true}};
    for (const Case& c : cases)
    {
        const char* replacement = c.replacement;
        wm = std::make_unique<WorldModel>();
        MessageStreamFeeder distorted(*wm);
        for (const std::string& line : lines)
        {
            const bool kept = line.rfind("(see ", 0) == 0 || line.rfind("(sense_body ", 0) == 0 ||
                              line.rfind("(server_param ", 0) == 0;
            distorted.feed(kept && !c.everywhere ? line
                                                 : std::regex_replace(line, number, replacement));
        }
        EXPECT_LE(wm->getPlayerTypesNum(), 64u) << replacement;
        EXPECT_LE(wm->getFlagsNum(), WorldModel::FLAG_COUNT) << replacement;
        if (wm->isBodyReplaced())
        {
            EXPECT_EQ(&wm->getFullPlayer(TI_TMM, wm->getBody().getUniNum() - 1), &wm->getBody())
                << replacement;
        }
    }
    // Lines cut short at every tenth character, after whole parameter messages (a
    // parameter message that lacks names the objects read stops the process by design).
    wm = std::make_unique<WorldModel>();
    MessageStreamFeeder cut(*wm);
    for (const std::string& line : lines)
    {
        if (line.rfind("(server_param", 0) == 0 || line.rfind("(player_type", 0) == 0)
        {
            EXPECT_TRUE(cut.feed(line));
            continue;
        }
        for (std::size_t length = 0; length < line.size(); length += 10)
            cut.feed(line.substr(0, length) + ")");
        cut.feed(line);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wm->getPlayerTypesNum(), 18u);
    EXPECT_TRUE(wm->isBodyReplaced());
}

} // namespace
