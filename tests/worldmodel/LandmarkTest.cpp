/*
 * Checks how a sighting of a flag, goal or line becomes a place on the field and a vector from the
 * head. The text is parsed into a tree, an id is looked up or given, parse stores the id with the
 * seen values and their time, and update then takes the position from the field data, so it must
 * follow both parse and setRightSideRate. Input that parse refuses must leave the landmark as it
 * was. The last test replays recorded sightings against the player's true pose.
 */
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/SExpression.h"
#include "PlayerRecording.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// Where a caller writes *entry(...), the tree lives only to the end of that statement.
std::unique_ptr<SExpression> entry(const std::string& text)
{
    std::unique_ptr<SExpression> parsed = SExpression::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

TEST(LandmarkTest, FlagUpdateTakesFieldPositionAndSeenVector)
{
    struct Row
    {
        // Rate 1 keeps the table's position and -1 turns the field by half a turn, negating both
        // coordinates: (-52.5, 34) becomes (52.5, -34).
        int rightSideRate;
        const char* text;
        float x; // field position of the flag
        float y;
    };
    const Row rows[] = {
        {1, "((f l t) 30 -90)", -52.5f, 34},
        {-1, "((f l t) 30 -90)", 52.5f, -34},
        {1, "((f g r b) 30 -90 0 0)", 52.5f, -7.01f},
        {-1, "((f g r b) 30 -90 0 0)", -52.5f, 7.01f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " rate " + std::to_string(row.rightSideRate));
        FieldData field;
        field.setRightSideRate(row.rightSideRate);
        const std::unique_ptr<SExpression> seen = entry(row.text);
        // The first element is the name list, such as (f l t), and it alone decides the id; parse
        // below needs the whole entry for the numbers.
        const int id = field.getFlagId(*seen->listAt(0));
        FieldFlag flag;
        ASSERT_TRUE(flag.parse(id, *seen, 12));
        EXPECT_EQ(flag.getId(), id);
        flag.update(field);
        EXPECT_FLOAT_EQ(flag.getPos().getX(), row.x);
        EXPECT_FLOAT_EQ(flag.getPos().getY(), row.y);
        // Seen 30 m away, 90 degrees to the left of the head (the server's -90).
        EXPECT_FLOAT_EQ(flag.getHeadVec().getMagnitude(), 30);
        EXPECT_FLOAT_EQ(flag.getHeadVec().getDirection(), 90);
        // The cosine of 90 degrees is not exactly zero in float, and a relative comparison against
        // 0 would allow almost no error, hence the absolute tolerance.
        EXPECT_NEAR(flag.getHeadVec().getX(), 0, 1e-5);
        EXPECT_FLOAT_EQ(flag.getHeadVec().getY(), 30);
        // The deviation is a twentieth of the seen distance: 30 / 20 = 1.5.
        EXPECT_FLOAT_EQ(flag.getPosDeviation(), 1.5f);
        EXPECT_FLOAT_EQ(flag.getValidPosDeviation(), 1.5f);
        EXPECT_TRUE(flag.isValid());
    }
}

TEST(LandmarkTest, GoalAndLineUpdateForBothSides)
{
    for (const int rate : {1, -1})
    {
        SCOPED_TRACE("rate " + std::to_string(rate));
        FieldData field;
        field.setRightSideRate(rate);

        FieldGoal goal;
        ASSERT_TRUE(goal.parse(1, *entry("((g r) 42.5 0)"), 3));
        goal.update(field);
        EXPECT_FLOAT_EQ(goal.getPos().getX(), 52.5f * rate);
        EXPECT_FLOAT_EQ(goal.getPosDeviation(), 42.5f / 20);
        // Seen at direction 0, so the whole distance lies along x.
        EXPECT_FLOAT_EQ(goal.getHeadVec().getX(), 42.5f);

        FieldLine line;
        ASSERT_TRUE(line.parse(2, *entry("((l t) 34.1 -89)"), 3));
        line.update(field);
        EXPECT_FLOAT_EQ(line.getPos().getY(), 34.0f * rate);
        // Half a turn takes the line's direction from 90 to 270 degrees, which is -90 when
        // normalised.
        EXPECT_FLOAT_EQ(line.getPrependOrient(), rate == 1 ? 90 : -90);
        EXPECT_FLOAT_EQ(line.getHeadVec().getDirection(), 89);
    }
}

// Each landmark first gets a good entry at time 5. The refused ones carry other numbers and time
// 6, so even a partial write would show in the checks at the end.
TEST(LandmarkTest, EntryWithoutIdOrMalformedLeavesTheLandmark)
{
    FieldFlag flag;
    FieldGoal goal;
    FieldLine line;
    ASSERT_TRUE(flag.parse(3, *entry("((f c t) 20 10)"), 5));
    ASSERT_TRUE(goal.parse(0, *entry("((g l) 20 10)"), 5));
    ASSERT_TRUE(line.parse(3, *entry("((l b) 20 10)"), 5));

    EXPECT_FALSE(flag.parse(FieldData::NO_ID, *entry("((F) 1 170)"), 6));
    // The count itself is the first id past the end of the table.
    EXPECT_FALSE(flag.parse(FieldData::FLAG_COUNT, *entry("((f c t) 1 170)"), 6));
    // The id is good here, but the distance is not a number; a flag must not take the new id
    // before its values have been read.
    EXPECT_FALSE(flag.parse(4, *entry("((f c b) x 170)"), 6));
    EXPECT_FALSE(goal.parse(FieldData::NO_ID, *entry("((G) 2.5 69)"), 6));
    EXPECT_FALSE(goal.parse(2, *entry("((g r) 2.5 69)"), 6));
    EXPECT_FALSE(line.parse(FieldData::NO_ID, *entry("((L) 2.5 69)"), 6));
    EXPECT_FALSE(line.parse(4, *entry("((l b) 2.5 69)"), 6));

    EXPECT_EQ(flag.getId(), 3);
    EXPECT_EQ(goal.getId(), 0);
    EXPECT_EQ(line.getId(), 3);
    for (const Object* object : {static_cast<const Object*>(&flag), static_cast<const Object*>(&goal),
                                 static_cast<const Object*>(&line)})
    {
        EXPECT_FLOAT_EQ(object->getSeeDistance(), 20);
        EXPECT_FLOAT_EQ(object->getSeeDirection(), -10);
        EXPECT_EQ(object->getSeeTime(), 5u);
    }
}

TEST(LandmarkTest, GlobalViewGoalEntry)
{
    FieldGoal goal;
    // The two extra numbers fill the distance and direction changes, so that their reset by the
    // global view can be seen below.
    ASSERT_TRUE(goal.parse(0, *entry("((g l) 20 10 0.1 2)"), 5));
    goal.setReadyToUpdate(false);

    // Here the numbers are coordinates, not distance and direction, and y changes sign: -7 is
    // stored as 7.
    ASSERT_TRUE(goal.parseFullState(1, *entry("((g r) 52.5 -7)"), 9));
    EXPECT_EQ(goal.getId(), 1);
    EXPECT_FLOAT_EQ(goal.getPos().getX(), 52.5f);
    EXPECT_FLOAT_EQ(goal.getPos().getY(), 7);
    EXPECT_EQ(goal.getSeeTime(), 9u);
    EXPECT_FLOAT_EQ(goal.getSeeDirection(), Object::NO_VALUE);
    EXPECT_FLOAT_EQ(goal.getSeeDistChange(), Object::NO_VALUE);
    EXPECT_FLOAT_EQ(goal.getSeeDirChange(), Object::NO_VALUE);
    // What the global view does not carry stays as the last see left it.
    EXPECT_FLOAT_EQ(goal.getSeeDistance(), 20);
    EXPECT_FALSE(goal.isReadyToUpdate());

    // One coordinate missing, both missing, one not a number, and a literal nan. Id 0 and time 10
    // differ from the stored 1 and 9, so a write before the refusal would be noticed.
    for (const char* bad : {"((g l) -52.5)", "((g l))", "((g l) -52.5 x)", "((g l) nan 0)"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(goal.parseFullState(0, *entry(bad), 10));
        EXPECT_EQ(goal.getId(), 1);
        EXPECT_FLOAT_EQ(goal.getPos().getY(), 7);
        EXPECT_EQ(goal.getSeeTime(), 9u);
    }
}

// Every flag and goal the recorded right-side player saw, placed by the field data, lies
// where the see values put it from the player's true pose: the ids, the table, the side's
// turn and the sign of the seen directions all agree with the real server.
TEST(LandmarkTest, RecordedSightingsMatchTheFieldPositions)
{
    FieldData field;
    field.setRightSideRate(-1); // the recorded player played on the right
    const std::vector<recording::SeeAtStep> sees = recording::seesWithTruth();
    // Guards against a recording that is empty or cut short, with which the loops below would pass
    // without testing much.
    ASSERT_GT(sees.size(), 150u);
    int checked = 0;
    for (const recording::SeeAtStep& see : sees)
    {
        const std::unique_ptr<SExpression> message = SExpression::parse(see.text);
        ASSERT_TRUE(message) << "line " << see.lineNumber;
        // Elements 0 and 1 are the word see and the time; the seen objects follow.
        for (int i = 2; i < message->size(); ++i)
        {
            const SExpression* object = message->listAt(static_cast<unsigned int>(i));
            const SExpression* name = object ? object->listAt(0) : nullptr;
            if (name == nullptr || name->atomAt(0) == nullptr)
                continue;
            const std::string_view kind = name->atomAt(0)->asString();
            // Assigning a flag or goal here copies just its Object part, which holds all that the
            // comparison needs: the seen values and the position.
            Object seen;
            if (kind == "f")
            {
                FieldFlag flag;
                const int id = field.getFlagId(*name);
                ASSERT_NE(id, FieldData::NO_ID) << "line " << see.lineNumber << " " << name->toString();
                ASSERT_TRUE(flag.parse(id, *object, 1));
                flag.update(field);
                seen = flag;
            }
            else if (kind == "g")
            {
                FieldGoal goal;
                const int id = field.getGoalId(*name);
                ASSERT_NE(id, FieldData::NO_ID) << "line " << see.lineNumber << " " << name->toString();
                ASSERT_TRUE(goal.parse(id, *object, 1));
                goal.update(field);
                seen = goal;
            }
            else
                continue;
            Vector fromPose;
            // Seen directions are relative to the head, so the head's true direction is added
            // before the player's position moves the vector's end onto the field.
            fromPose.setAsPolar(seen.getSeeDistance(), see.truth.headDir + seen.getSeeDirection());
            fromPose += see.truth.pos;
            // Landmark distances are quantised to 1 % and 0.1 m, directions to 1 degree;
            // the true pose is the step's, and the player moves up to 0.2 m in a step.
            const float tolerance = 0.02f * seen.getSeeDistance() + 0.35f;
            EXPECT_LT(fromPose.getDistanceTo(seen.getPos()), tolerance)
                << "line " << see.lineNumber << " " << name->toString();
            ++checked;
        }
    }
    // Objects that are neither flag nor goal are skipped above, so this makes sure that enough
    // landmarks were really compared.
    EXPECT_GT(checked, 2000);
}

} // namespace
