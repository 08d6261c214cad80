/*
 * Checks that copying a world model, through the copy constructor or copyFrom, gives an equal
 * state held in separate objects. The tests bring a source to some state by feeding recorded
 * message lines or setting values by hand, copy it, and pass both models to expectSameWorldModel,
 * which compares values through accessors and addresses for ownership. Several tests then change
 * or destroy one side, since a pointer still shared between the two would show up only afterwards.
 * The configuration has to be prepared before a model is built, because the kind of timer depends
 * on it.
 */
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/OnlineTimer.h"
#include "foundation/VirtualTimer.h"
#include "worldmodel/SameObjects.h"
#include "worldmodel/WorldModelFixture.h"

using namespace wmtest;

namespace
{

// A world model whose landmark pools and marking records the tests can read.
class InspectableWorldModel : public WorldModel
{
public:
    // Needed because declaring the copy constructor below suppresses the implicit default
    // constructor.
    InspectableWorldModel() = default;
    // The class adds no data, so the defaulted copy runs the copy constructor of WorldModel, which
    // is the code under test.
    InspectableWorldModel(const InspectableWorldModel& other) = default;

    // Returns the pool object itself, not a copy, so that callers can compare addresses as well as
    // values. The index is not checked here; callers keep it below the matching count constant of
    // WorldModel.
    const FieldFlag& flag(unsigned int i) const { return *fieldFlags[i]; }
    const FieldGoal& goal(unsigned int i) const { return *fieldGoals[i]; }
    const FieldLine& line(unsigned int i) const { return *fieldLines[i]; }
    // Hands out the stored pointer undereferenced, because the tests ask which object the view
    // entry points at.
    const FieldFlag* flagViewAt(unsigned int i) const { return flagView[i]; }
    const FieldGoal* goalViewAt(unsigned int i) const { return goalView[i]; }
    const FieldLine* lineViewAt(unsigned int i) const { return lineView[i]; }
    const std::map<unsigned int, PosHistory>& positionHistories() const { return oppPosHistories; }
    const std::vector<Vector>& bodyHistory() const { return bodyPosHistory; }
    const std::vector<bool>& typesReceived() const { return playerTypes->received; }
    const std::string& teamName() const { return quotedTeamName; }
};

// The decision layer's follow-up calls: ball status after every message, marking after a
// see, the trial kicks while the ball is kickable.
class DecisionFollowUp : public MessageStreamFeeder::Observer
{
public:
    // No marking update here: that runs only after a see message.
    void afterSenseBody(WorldModel& model) override { followUp(model); }
    void afterSee(WorldModel& model) override
    {
        // Ball status and trial kicks are brought up to date before the marking is computed.
        followUp(model);
        model.updateMarkingPlayers();
    }
    // A heard message refreshes the ball status alone, without the trial kicks that followUp may
    // start.
    void afterHear(WorldModel& model, const SExpression&) override { model.updateBallStatus(); }

private:
    // The validity test comes first and short-circuits, so isBallKickable is not asked about an
    // invalid ball, and no trials are computed unless both hold.
    void followUp(WorldModel& model)
    {
        model.updateBallStatus();
        if (model.getBall().isValid() && model.isBallKickable())
            model.updateCurKickCalculate();
    }
};

const std::vector<std::string>& goalieStream()
{
    // Read once, on the first call. The vector then lives until the program ends, so callers may
    // keep the returned reference, as the Stream table in the first test does.
    static const std::vector<std::string> lines =
        MessageStreamFeeder::readLines(FIXTURE_DIR "/goalie-v13.txt");
    return lines;
}

// Two timers match when they have the same cycle, the same kind and the same time, where the kind
// decides how strictly the time is compared.
void expectSameTimer(const Timer& a, const Timer& b)
{
    EXPECT_EQ(a.getCycle(), b.getCycle());
    // A pointer cast yields null for another kind of timer instead of throwing, so the result
    // serves as a yes or no answer.
    const bool aOnline = dynamic_cast<const OnlineTimer*>(&a) != nullptr;
    EXPECT_EQ(aOnline, dynamic_cast<const OnlineTimer*>(&b) != nullptr);
    EXPECT_EQ(dynamic_cast<const VirtualTimer*>(&a) != nullptr,
              dynamic_cast<const VirtualTimer*>(&b) != nullptr);
    // An online clock moves on between the two now() calls, so readings such as 1020 and 1023 must
    // pass; a difference of 51 fails. A virtual clock stands still and has to match exactly.
    if (aOnline)
        EXPECT_LE(std::abs(a.now() - b.now()), 50) << "the same cycle start";
    else
        EXPECT_EQ(a.now(), b.now());
}

// A copy's calculators: the trial kicks carried, not owned and unusable; the race empty, so
// that nothing names the source's players; the predictor over the copy.
void expectCopiedCalculators(const WorldModel& source, const WorldModel& copy)
{
    const KickCalculate& sourceKicks = source.getCurKickCalculate();
    const KickCalculate& copyKicks = copy.getCurKickCalculate();
    EXPECT_FALSE(copyKicks.ownsSimulates());
    EXPECT_FALSE(copyKicks.isValid());
    // The copied trials report the same initialisation, update time and count as the source's,
    // although isValid is false. Code working on a copy must therefore ask isValid before using
    // them, not isInited or the count.
    EXPECT_EQ(copyKicks.isInited(), sourceKicks.isInited());
    EXPECT_EQ(copyKicks.getUpdateTime(), sourceKicks.getUpdateTime());
    EXPECT_EQ(copyKicks.getSimulatesNum(), sourceKicks.getSimulatesNum());
    const InterceptCalculate& copyRace = copy.getCurInterCalculate();
    EXPECT_EQ(copyRace.getPlayersNum(), 0u);
    EXPECT_FALSE(copyRace.existFastestPlayer());
    EXPECT_EQ(copyRace.getCheckedPlayersNum(), 0u);
    EXPECT_EQ(copyRace.getKickPlayer(), nullptr);
    // A predictor still bound to the source would read the wrong model, and a destroyed one once
    // the source is gone.
    EXPECT_EQ(copy.getPredictor().getWorldModel(), &copy);
}

// Every object the copy clones and every member it copies, compared through accessors;
// and no object of `copy` is one of `source`'s. `isCopy`: `copy` was made from `source`.
void expectSameWorldModel(const InspectableWorldModel& source, const InspectableWorldModel& copy,
                          bool isCopy = true)
{
    expectSameTimer(source.getTimer(), copy.getTimer());
    // Equal values are not enough: with a shared timer, resetting one model's cycle would move the
    // other's.
    EXPECT_NE(&source.getTimer(), &copy.getTimer());

    // The calculators are the one part that differs by design between an original and its copy, so
    // this check is left out when the second model is an original that owns its trials.
    if (isCopy)
        expectCopiedCalculators(source, copy);

    WMTEST_SAME(source, copy, std::string("wm"), isSeeSynch);
    WMTEST_SAME(source, copy, std::string("wm"), isBodyReplaced);
    WMTEST_SAME(source, copy, std::string("wm"), getFlagsNum);
    WMTEST_SAME(source, copy, std::string("wm"), getGoalsNum);
    WMTEST_SAME(source, copy, std::string("wm"), getLinesNum);
    WMTEST_SAME(source, copy, std::string("wm"), getSeeCycle);
    WMTEST_SAME(source, copy, std::string("wm"), getCurCycle);
    WMTEST_SAME(source, copy, std::string("wm"), getCurTime);
    WMTEST_SAME(source, copy, std::string("wm"), getRefereeHearTime);
    WMTEST_SAME(source, copy, std::string("wm"), getPlayOnPastCycles);
    WMTEST_SAME(source, copy, std::string("wm"), getFieldSide);
    WMTEST_SAME(source, copy, std::string("wm"), getPlayMode);
    WMTEST_SAME(source, copy, std::string("wm"), getVirtualPlayMode);
    WMTEST_SAME(source, copy, std::string("wm"), getFreeKickAdvicerSayNumber);
    WMTEST_SAME(source, copy, std::string("wm"), getFreeKickAdvicerSayCycle);
    WMTEST_SAME(source, copy, std::string("wm"), getPlayModeRemainCycle);
    WMTEST_SAME(source, copy, std::string("wm"), getBallStatus);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedHeader);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSender);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedInterceptNum);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedPlanStatus);
    WMTEST_SAME(source, copy, std::string("wm"), getPlanStatusSender);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSuggestPassNum);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSuggestPassTime);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSuggestPassDir);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSuggestPassSpeed);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedSuggestPassWeight);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedPlanInfo);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedPlanTime);
    WMTEST_SAME(source, copy, std::string("wm"), getHearedPlanSender);
    WMTEST_SAME(source, copy, std::string("wm"), isBackPass);
    EXPECT_EQ(source.getMarkers(), copy.getMarkers());
    EXPECT_EQ(source.teamName(), copy.teamName());
    EXPECT_EQ(source.typesReceived(), copy.typesReceived());
    for (unsigned int i = 0; i < WorldModel::VIEW_PART_COUNT; ++i)
    {
        expectSame(source.getViewPartDir(i), copy.getViewPartDir(i), "viewPartDir");
        EXPECT_EQ(source.getViewPartCycle(i), copy.getViewPartCycle(i)) << "part " << i;
    }
    EXPECT_EQ(source.getFieldData().getRightSideRate(), copy.getFieldData().getRightSideRate());
    EXPECT_EQ(source.getFieldData().getPenaltySideRate(), copy.getFieldData().getPenaltySideRate());

    expectSame(source.getServerParam(), copy.getServerParam(), "serverParam");
    expectSame(source.getPlayerParam(), copy.getPlayerParam(), "playerParam");
    // The loop below indexes both models by the source's count, so unequal counts have to stop
    // here. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(source.getPlayerTypesNum(), copy.getPlayerTypesNum());
    for (unsigned int i = 0; i < source.getPlayerTypesNum(); ++i)
        expectSame(source.getPlayerType(i), copy.getPlayerType(i), "type " + std::to_string(i));

    // The loop below tests only i against its end, so j would run past the copy's map if the sizes
    // differed. Both maps iterate in key order, which pairs entries of the same key when the
    // contents are equal.
    ASSERT_EQ(source.positionHistories().size(), copy.positionHistories().size());
    for (auto i = source.positionHistories().begin(), j = copy.positionHistories().begin();
         i != source.positionHistories().end(); ++i, ++j)
    {
        EXPECT_EQ(i->first, j->first);
        EXPECT_EQ(i->second.second, j->second.second);
        ASSERT_EQ(i->second.first.size(), j->second.first.size());
        for (std::size_t k = 0; k < i->second.first.size(); ++k)
            expectSame(i->second.first[k], j->second.first[k], "opponent history");
    }
    ASSERT_EQ(source.bodyHistory().size(), copy.bodyHistory().size());
    for (std::size_t k = 0; k < source.bodyHistory().size(); ++k)
        expectSame(source.bodyHistory()[k], copy.bodyHistory()[k], "body history");

    const Vector* sourcePass = source.getHeardThroughPassPos();
    const Vector* copyPass = copy.getHeardThroughPassPos();
    // Either both points exist or neither does. Stopping on a mismatch keeps the block below,
    // which tests only the source's pointer, from dereferencing a null copyPass.
    ASSERT_EQ(sourcePass == nullptr, copyPass == nullptr);
    if (sourcePass != nullptr)
    {
        expectSame(*sourcePass, *copyPass, "heardThroughPassPos");
        EXPECT_NE(sourcePass, copyPass);
    }

    for (unsigned int i = 0; i < WorldModel::FLAG_COUNT; ++i)
    {
        expectSameFlag(source.flag(i), copy.flag(i), "flag " + std::to_string(i));
        EXPECT_NE(&source.flag(i), &copy.flag(i));
        // The copy's view entry must point into the copy's own pool at the same index. A view
        // pointer taken over from the source would still show equal values, so only the address
        // check finds it.
        EXPECT_EQ(copy.flagViewAt(i), &copy.flag(i));
    }
    for (unsigned int i = 0; i < WorldModel::GOAL_COUNT; ++i)
    {
        expectSameGoal(source.goal(i), copy.goal(i), "goal " + std::to_string(i));
        EXPECT_NE(&source.goal(i), &copy.goal(i));
        EXPECT_EQ(copy.goalViewAt(i), &copy.goal(i));
    }
    for (unsigned int i = 0; i < WorldModel::LINE_COUNT; ++i)
    {
        expectSameLine(source.line(i), copy.line(i), "line " + std::to_string(i));
        EXPECT_NE(&source.line(i), &copy.line(i));
        EXPECT_EQ(copy.lineViewAt(i), &copy.line(i));
    }
    expectSameBall(source.getBall(), copy.getBall(), "ball");
    // Equal balls could still be one shared object; the address tells them apart.
    EXPECT_NE(&source.getBall(), &copy.getBall());
    expectSameBody(source.getBody(), copy.getBody(), "body");
    EXPECT_NE(&source.getBody(), &copy.getBody());

    for (int team = TI_TMM; team <= TI_OPP; ++team)
    {
        // The loop counts through the enumerators as integers from TI_TMM to TI_OPP, so it relies
        // on their numeric order.
        const TeamId id = static_cast<TeamId>(team);
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
        {
            // Labels use the player number, which is the slot index plus one: slot 6 of a team is
            // reported as 7.
            const std::string what = "full " + std::to_string(team) + "/" + std::to_string(i + 1);
            const Player& a = source.getFullPlayer(id, i);
            const Player& b = copy.getFullPlayer(id, i);
            expectSamePlayer(a, b, what);
            EXPECT_NE(&a, &b) << what;
            // The body's slot holds the body itself, in the copy as in the source.
            EXPECT_EQ(&a == &source.getBody(), &b == &copy.getBody()) << what;
        }
        for (unsigned int i = 0; i < WorldModel::HALF_PLAYERS_PER_TEAM; ++i)
        {
            const std::string what = "half " + std::to_string(team) + "/" + std::to_string(i);
            expectSamePlayer(source.getHalfPlayer(id, i), copy.getHalfPlayer(id, i), what);
            EXPECT_NE(&source.getHalfPlayer(id, i), &copy.getHalfPlayer(id, i)) << what;
        }
    }
    for (unsigned int i = 0; i < WorldModel::QUARTER_PLAYER_COUNT; ++i)
    {
        const std::string what = "quarter " + std::to_string(i);
        expectSamePlayer(source.getQuarterPlayer(i), copy.getQuarterPlayer(i), what);
        EXPECT_NE(&source.getQuarterPlayer(i), &copy.getQuarterPlayer(i)) << what;
    }
}

// The copy fixture: world models fed from the recorded streams.
class WorldModelCopyTest : public ::testing::Test
{
protected:
    // Runs before each test body, so every model a test builds finds the configuration in place.
    void SetUp() override { MessageStreamFeeder::prepareConfig(TEAM_NAME); }

    // A world model fed with the first `count` lines of `lines`.
    static std::unique_ptr<InspectableWorldModel> fed(const std::vector<std::string>& lines,
                                                      std::size_t count, bool goalie = false)
    {
        // The model lives on the heap, so its address stays the same when the pointer is returned,
        // and it outlives the feeder that worked on it. A count beyond the stream's length feeds
        // the whole stream. No observer is attached, so the decision layer's calls are not made.
        auto model = std::make_unique<InspectableWorldModel>();
        MessageStreamFeeder feeder(*model);
        // Set before the first line is fed, so the role is known for the whole stream.
        feeder.setGoalie(goalie);
        for (std::size_t i = 0; i < count && i < lines.size(); ++i)
            feeder.feed(lines[i]);
        return model;
    }

    // A world model with the recorded parameters and the agent wearing `number` (0: the
    // body stays out of the player table).
    static std::unique_ptr<InspectableWorldModel> withAgent(unsigned int number)
    {
        auto model = std::make_unique<InspectableWorldModel>();
        MessageStreamFeeder feeder(*model);
        // The parameters go in before the body takes its slot, so the agent joins a model that
        // already has them.
        for (const std::string& text : parameterMessages())
            feeder.feed(text);
        if (number != 0)
        {
            model->setBody().setUniNum(number);
            // EXPECT is used because gtest's fatal assertions work only in functions returning
            // void. From here on, the table slot at number - 1 and getBody() name the same object.
            EXPECT_TRUE(model->replaceBodyInPlayersList(number));
        }
        return model;
    }
};

TEST_F(WorldModelCopyTest, CopyOfAFedWorldModelEqualsItAtEveryStageOfTheStream)
{
    // The lines are held by reference, which works because the stream functions return references
    // that outlast the table.
    struct Stream
    {
        const char* name;
        const std::vector<std::string>& lines;
        bool goalie;
    };
    const Stream streams[] = {{"player", playerStream(), false}, {"goalie", goalieStream(), true}};
    for (const Stream& stream : streams)
    {
        InspectableWorldModel source;
        MessageStreamFeeder feeder(source);
        DecisionFollowUp followUp;
        feeder.setObserver(&followUp);
        feeder.setGoalie(stream.goalie);
        for (std::size_t i = 0; i < stream.lines.size(); ++i)
        {
            feeder.feed(stream.lines[i]);
            // Copies after the lines with index 3, 100, 197 and so on, plus the last line, which
            // samples early, middle and final states without copying after each message.
            if (i % 97 != 3 && i + 1 != stream.lines.size())
                continue;
            SCOPED_TRACE(std::string(stream.name) + " stream after line " + std::to_string(i + 1));
            // The copy is destroyed at the end of the round while the source goes on being fed, so
            // a copy that released something of the source's would disturb the rounds that follow.
            const InspectableWorldModel copy(source);
            expectSameWorldModel(source, copy);
        }
        // Rejected lines would leave the source emptier than intended, and comparing nearly empty
        // models proves little.
        ASSERT_EQ(feeder.counts().rejected, 0u) << stream.name;
        // The stream has filled what the copy must carry.
        EXPECT_TRUE(source.isBodyReplaced());
        EXPECT_GT(source.getCurTime(), 50u);
        EXPECT_GT(source.getBall().getSeeTime(), 0u);
        EXPECT_TRUE(source.getCurKickCalculate().ownsSimulates());
        EXPECT_GT(source.getCurInterCalculate().getPlayersNum(), 0u);
    }
}

TEST_F(WorldModelCopyTest, CopyIsASnapshotOfItsSource)
{
    InspectableWorldModel source;
    MessageStreamFeeder feeder(source);
    const std::vector<std::string>& lines = playerStream();
    const std::size_t half = lines.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
        feeder.feed(lines[i]);
    const InspectableWorldModel copy(source);
    // A second copy taken at the same moment serves as the yardstick, since the source itself
    // moves on.
    const InspectableWorldModel reference(source);
    const unsigned int timeAtCopy = source.getCurTime();
    const int cycleAtCopy = source.getTimer().getCycle();

    for (std::size_t i = half; i < lines.size(); ++i)
        feeder.feed(lines[i]);
    // Overwrites the ball, the body and one opponent directly, so that these objects change
    // whatever the second half of the stream does to them.
    source.setBall().setPos() = Vector(33.0f, -21.0f);
    source.setBody().setPos() = Vector(-10.0f, 4.0f);
    source.setFullPlayer(TI_OPP, 4).setPos() = Vector(1.0f, 2.0f);

    // Guards the checks below: had the time not advanced, an unchanged copy would show nothing.
    ASSERT_NE(source.getCurTime(), timeAtCopy);
    EXPECT_EQ(copy.getCurTime(), timeAtCopy);
    EXPECT_EQ(copy.getTimer().getCycle(), cycleAtCopy);
    // Both sides are copies, so the calculator checks apply here too.
    expectSameWorldModel(reference, copy);
}

TEST_F(WorldModelCopyTest, CopyPutsItsOwnBodyIntoTheSameSlot)
{
    struct Case
    {
        unsigned int number; // 0: the body is not in the table
        bool destroySourceFirst;
    };
    // Covers a middle, the first and the last number as well as a body outside the table, with
    // both destruction orders for 7 and 0.
    const Case cases[] = {{7, false}, {7, true}, {1, true}, {11, false}, {0, false}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(
            "number " + std::to_string(c.number) +
            (c.destroySourceFirst ? ", source destroyed first" : ", copy destroyed first"));
        std::unique_ptr<InspectableWorldModel> source = withAgent(c.number);
        auto copy = std::make_unique<InspectableWorldModel>(*source);
        // Number 0 means withAgent made no replacement, and the copy has to report the same.
        EXPECT_EQ(copy->isBodyReplaced(), c.number != 0);
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
            EXPECT_EQ(&copy->getFullPlayer(TI_TMM, i) == &copy->getBody(), i + 1 == c.number)
                << "slot " << i + 1;
        expectSameWorldModel(*source, *copy);
        // Either may go first; each releases its own objects once (the sanitizers check).
        if (c.destroySourceFirst)
            source.reset();
        // Written through the body and read back through the table: the value 3 at slot number - 1
        // shows that both lead to one object, even after the source is gone.
        copy->setBody().setPos() = Vector(3.0f, 4.0f);
        if (c.number != 0)
        {
            EXPECT_FLOAT_EQ(copy->getFullPlayer(TI_TMM, c.number - 1).getPos().getX(), 3.0f);
        }
        copy.reset();
        // Does nothing if the source was already released above, since resetting an empty
        // unique_ptr has no effect.
        source.reset();
    }
}

TEST_F(WorldModelCopyTest, CopyNeverOwnsOrReadsTheSourcesCalculatorResults)
{
    // The recorded streams never give the agent the ball: after the player stream, the
    // ball is put at its feet and the decision layer's calculators run.
    auto source = std::make_unique<InspectableWorldModel>();
    {
        // The inner scope ends the feeder before the ball is moved by hand.
        MessageStreamFeeder feeder(*source);
        feeder.feedAll(playerStream());
    }
    const Body& body = source->getBody();
    Ball& ball = source->setBall();
    Vector offset;
    // The offset lies half a unit ahead in the body's direction. The same point is (0.5, 0) seen
    // from the body, and the head vector is the offset turned back by the head direction: with the
    // body at 30 and the head at 10 degrees it points to 20.
    offset.setAsPolar(0.5f, body.getBodyDir());
    ball.setPos() = body.getPos() + offset;
    ball.setVel() = Vector(0.0f, 0.0f);
    // Small deviations go with the position set by hand, in place of those the stream left behind.
    ball.setPosDeviation(0.1f);
    ball.setValidPosDeviation(0.1f);
    ball.setAbsVec() = offset;
    ball.setBodyVec() = Vector(0.5f, 0.0f);
    ball.setHeadVec() = offset;
    ball.setHeadVec().rotate(-body.getHeadDir());
    // Without a kickable ball the trials below would not be usable, so the test stops here instead
    // of failing later for an unclear reason.
    ASSERT_TRUE(source->isBallKickable());
    source->updateCurInterCalculate();
    source->updateBallStatus();
    source->updateCurKickCalculate();
    ASSERT_TRUE(source->getCurInterCalculate().existFastestPlayer());
    // A reference into the source, so the checks after the copy read the source's current state
    // and not a saved one.
    const KickCalculate& kicks = source->getCurKickCalculate();
    // Has to hold before trial 0 is read on the next line.
    ASSERT_TRUE(kicks.isValid());
    // Kept to show later that copying left the trial's player pointer unchanged.
    const Player* sourceCatcher = kicks.getSimulate(0)->getKickPlayer();

    auto copy = std::make_unique<InspectableWorldModel>(*source);
    expectSameWorldModel(*source, *copy);
    // The source keeps owning and using its trials and race.
    EXPECT_TRUE(kicks.ownsSimulates());
    EXPECT_TRUE(kicks.isValid());
    EXPECT_EQ(kicks.getSimulate(0)->getKickPlayer(), sourceCatcher);
    EXPECT_TRUE(source->getCurInterCalculate().existFastestPlayer());
    // A copy refuses to recompute trials it does not own.
    copy->updateCurKickCalculate();
    EXPECT_FALSE(copy->getCurKickCalculate().ownsSimulates());

    // A reused copy and destruction in either order release every object once.
    auto reused = std::make_unique<InspectableWorldModel>(*copy);
    // The target was itself made from a copy, so it already carries trials it does not own, and it
    // must take the new ones without releasing the old.
    reused->copyFrom(*source, true);
    expectSameWorldModel(*source, *reused);
    // The owner of the trials goes first; the two models destroyed after it carry those trials too
    // and must not release them again.
    source.reset();
    copy.reset();
    reused.reset();
}

TEST_F(WorldModelCopyTest, CopyConstructorLogsItsTwoSteps)
{
    std::unique_ptr<InspectableWorldModel> source = withAgent(4);
    // Created after the source, so the expected list holds only the lines of the copy itself.
    MainLogCapture log;
    const InspectableWorldModel copy(*source);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"WorldModel copying 2", "WorldModel copied."}));
}

TEST_F(WorldModelCopyTest, ReusedCopyReleasesItsOldObjectsBeforeCloning)
{
    struct Case
    {
        unsigned int oldNumber; // the agent's number in the reused copy; 0: not in the table
        unsigned int newNumber; // the same in the new source
    };
    // The body keeps its slot, moves to another, enters the table, leaves it, or stays out of it.
    const Case cases[] = {{7, 7}, {7, 3}, {0, 5}, {5, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("old " + std::to_string(c.oldNumber) + ", new " + std::to_string(c.newNumber));
        std::unique_ptr<InspectableWorldModel> old = withAgent(c.oldNumber);
        InspectableWorldModel reused(*old);
        // The first source is destroyed before the reuse, so the reused model has to live on its
        // own objects alone.
        old.reset();
        std::unique_ptr<InspectableWorldModel> newer = withAgent(c.newNumber);
        // Ball position, pass point and time are given values of their own, so that anything kept
        // from the old state shows in the comparison.
        newer->setBall().setPos() = Vector(12.0f, 13.0f);
        newer->setHeardThroughPassPos(5.0, 6.0);
        newer->setCurTime(77);

        MainLogCapture log;
        reused.copyFrom(*newer, true);
        // copyFrom on an existing model logs a first step that the constructor does not, and omits
        // the constructor's closing line.
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"WorldModel copying 1", "WorldModel copying 2"}));
        // With 7 before and 3 now, slot 3 has to hold the body and slot 7 an ordinary player
        // again, which the loop below confirms.
        expectSameWorldModel(*newer, reused);
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE; ++i)
            EXPECT_EQ(&reused.getFullPlayer(TI_TMM, i) == &reused.getBody(), i + 1 == c.newNumber)
                << "slot " << i + 1;
    }
}

TEST_F(WorldModelCopyTest, CopyOntoItselfChangesNothing)
{
    std::unique_ptr<InspectableWorldModel> model = fed(playerStream(), 400);
    const InspectableWorldModel before(*model);
    // The addresses are kept because releasing and cloning the objects could leave equal values
    // behind; only the same addresses show that nothing was replaced.
    const Ball* ball = &model->getBall();
    const Body* body = &model->getBody();
    model->copyFrom(*model, true);
    EXPECT_EQ(&model->getBall(), ball);
    EXPECT_EQ(&model->getBody(), body);
    // Here the first argument is the copy and the second the original, which still owns its
    // trials, so the calculator checks for copies are switched off.
    expectSameWorldModel(before, *model, false);
    EXPECT_TRUE(model->getCurKickCalculate().ownsSimulates());
    EXPECT_EQ(model->getPredictor().getWorldModel(), model.get());
}

TEST_F(WorldModelCopyTest, HeardThroughPassPointIsTheCopysOwn)
{
    std::unique_ptr<InspectableWorldModel> source = withAgent(9);
    // Both coordinates are exact binary fractions, so storing them as float loses nothing.
    source->setHeardThroughPassPos(20.5, -7.25);
    const InspectableWorldModel copy(*source);
    ASSERT_NE(copy.getHeardThroughPassPos(), nullptr);
    EXPECT_FLOAT_EQ(copy.getHeardThroughPassPos()->getX(), 20.5f);
    EXPECT_FLOAT_EQ(copy.getHeardThroughPassPos()->getY(), -7.25f);
    // A sense_body clears the source's point.
    source->updateAfterSenseBody();
    // Confirms that the source's point is gone, so the checks after it can only be reading the
    // copy's own.
    ASSERT_EQ(source->getHeardThroughPassPos(), nullptr);
    ASSERT_NE(copy.getHeardThroughPassPos(), nullptr);
    EXPECT_FLOAT_EQ(copy.getHeardThroughPassPos()->getX(), 20.5f);
    // Without a point the copy has none.
    const InspectableWorldModel second(*source);
    EXPECT_EQ(second.getHeardThroughPassPos(), nullptr);
}

TEST_F(WorldModelCopyTest, CopyKeepsTheTimerKindAndCycle)
{
    for (const bool offline : {true, false})
    {
        SCOPED_TRACE(offline ? "virtual timer" : "online timer");
        // Selects the kind of timer and therefore has to come before the model is constructed; the
        // cast to VirtualTimer below depends on it.
        MessageStreamFeeder::prepareConfig(TEAM_NAME, offline);
        InspectableWorldModel source;
        source.setTimer().resetCycle(123);
        if (offline)
            static_cast<VirtualTimer&>(source.setTimer()).setCurMS(47);
        // Taken after the cycle and, for the virtual timer, the time were set, so both have to
        // come across.
        const InspectableWorldModel copy(source);
        expectSameTimer(source.getTimer(), copy.getTimer());
        EXPECT_EQ(copy.getTimer().getCycle(), 123);
        // The copy's clock is its own.
        source.setTimer().resetCycle(124);
        EXPECT_EQ(copy.getTimer().getCycle(), 123);
    }
    // The last round ran with the online setting, so the fixture's usual configuration is put
    // back.
    MessageStreamFeeder::prepareConfig(TEAM_NAME);
}

TEST_F(WorldModelCopyTest, HistoryOfReusedCopiesFollowsTheStream)
{
    // The coach's way: a new copy per cycle until the history is full, then the oldest entry
    // is overwritten with the newest state.
    constexpr std::size_t HISTORY = 5;
    InspectableWorldModel source;
    MessageStreamFeeder feeder(source);
    // The front holds the oldest entry and the back the newest.
    std::deque<std::unique_ptr<InspectableWorldModel>> history;
    for (const std::string& line : playerStream())
    {
        feeder.feed(line);
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. Other messages are fed but add no entry.
        if (line.rfind("(sense_body ", 0) != 0)
            continue;
        if (history.size() < HISTORY)
            history.push_back(std::make_unique<InspectableWorldModel>(source));
        else
        {
            // Ownership is moved out before pop_front, which would otherwise destroy the model
            // that is about to be reused.
            std::unique_ptr<InspectableWorldModel> oldest = std::move(history.front());
            history.pop_front();
            oldest->copyFrom(source, true);
            history.push_back(std::move(oldest));
        }
    }
    // Fails if the stream has fewer than five sense_body lines; the checks below need a full
    // history.
    ASSERT_EQ(history.size(), HISTORY);
    // Compared after the whole stream, so this needs a source whose compared state has not changed
    // since its last sense_body.
    expectSameWorldModel(source, *history.back());
    // Starts at 1 because each entry is compared with the one before it. Times such as 96, 97, 98,
    // 99, 100 pass; an entry not overwritten, or put back at the wrong end, breaks the sequence.
    for (std::size_t i = 1; i < HISTORY; ++i)
        EXPECT_EQ(history[i]->getCurTime(), history[i - 1]->getCurTime() + 1) << "entry " << i;
}

} // namespace
