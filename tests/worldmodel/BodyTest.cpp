/*
 * Checks the agent's body in small steps with hand-written messages and commands: reading a
 * sense_body, predicting one cycle of motion, and finding position and heading from flags and
 * lines. SenseBodyText holds a valid message in pieces, so a test replaces just the piece it is
 * about and passes the text to feed. senseState turns a body into text, which shows that a
 * rejected message or a command without motion changed nothing. Where sensed velocity matters,
 * feed comes first, then the predicted state is set, and completeParseSenseBody finally brings the
 * two together.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "MovingObjectsFixture.h"
#include "foundation/SExpression.h"
#include "protocol/DashCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TurnCommand.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldLine.h"

using moving::makeBody;
using moving::parsed;

namespace
{

// The pieces of a sense_body message of protocol 13, each as its text.
struct SenseBodyText
{
    std::string cycle = "10";
    std::string viewMode = "(view_mode high normal)";
    std::string stamina = "(stamina 8000 1 130600)";
    std::string speed = "(speed 0 0)";
    std::string headAngle = "(head_angle 0)";
    // Counts and expiry values run from 1 to 13 across counters, arm, focus and tackle, with no
    // number used twice. A value stored in the wrong place therefore shows, and the change tests
    // can find a piece such as "(count 10)" by its text.
    std::string counters = "(kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) "
                           "(change_view 8)";
    std::string arm = "(arm (movable 0) (expires 9) (target 0 0) (count 10))";
    std::string focus = "(focus (target none) (count 11))";
    std::string tackle = "(tackle (expires 12) (count 13))";
    // Written between tackle and foul; an empty string leaves the element out and adds no more
    // than a space.
    std::string collision = "(collision none)";
    std::string foul;  // absent at protocol 13

    // Joins the pieces in the fixed order the reader expects; counters in another order, for one,
    // are rejected. The foul goes last and is left out when empty.
    std::string str() const
    {
        std::string text = "(sense_body " + cycle + " " + viewMode + " " + stamina + " " + speed +
                           " " + headAngle + " " + counters + " " + arm + " " + focus + " " +
                           tackle + " " + collision;
        if (!foul.empty())
            text += " " + foul;
        return text + ")";
    }
};

// Returns false both when the text is no S-expression and when the body rejects the message. It
// only reads: completeParseSenseBody is left to the tests that need it.
bool feed(Body& body, const std::string& text, Side side = SIDE_LEFT)
{
    const std::unique_ptr<SExpression> message = parsed(text);
    return message != nullptr && body.parseSenseBody(*message, side);
}

// Everything a sense_body can change, as text, to compare whole states.
std::string senseState(const Body& b)
{
    // Numbers go out at the stream's default of six significant digits, so two states count as
    // equal when they agree to that precision.
    std::ostringstream out;
    out << b.getSenseBodyCycle() << ' ' << b.getVMQuality() << ' ' << b.getVMWidth() << ' '
        << b.getViewAngle() << ' ' << b.getStamina() << ' ' << b.getEffort() << ' '
        << b.getSpeedAmount() << ' ' << b.getSpeedDir() << ' ' << b.getRelativeHeadDir() << ' '
        << b.getHeadDir() << ' ' << b.getBodyDir() << ' ' << b.getKickCount() << ' '
        << b.getDashCount() << ' ' << b.getTurnCount() << ' ' << b.getSayCount() << ' '
        << b.getTurnNeckCount() << ' ' << b.getCatchCount() << ' ' << b.getMoveCount() << ' '
        << b.getChangeViewCount() << ' ' << b.getArmMovable() << ' ' << b.getArmExpires() << ' '
        << b.getArmTargetDist() << ' ' << b.getArmTargetDir() << ' ' << b.getArmCount() << ' '
        << b.getFocusTargetUniNum() << ' ' << b.getFocusTargetTeamId() << ' '
        << b.getFocusCount() << ' ' << b.getTackleExpires() << ' ' << b.getTackleCount() << ' '
        << b.getFoulCharged() << ' ' << b.getFoulCard() << ' ' << b.isKickCountChanged()
        << b.isDashCountChanged() << b.isTurnCountChanged() << b.isSayCountChanged()
        << b.isTurnNeckCountChanged() << b.isCatchCountChanged() << b.isMoveCountChanged()
        << b.isChangeViewCountChanged() << b.isArmExpiresChanged() << b.isArmCountChanged()
        << b.isFocusCountChanged() << b.isTackleExpiresChanged() << b.isTackleCountChanged()
        << ' ' << b.getPos() << ' ' << b.getVel();
    return out.str();
}

} // namespace

TEST(BodySenseBody, ReadsViewModeStaminaSpeedAndNeck)
{
    Body body = makeBody();
    // A sense_body gives the neck relative to the body, so the heading has to be known beforehand
    // for the absolute head direction to be checked.
    body.setBodyDir(10.0f);
    SenseBodyText text;
    text.speed = "(speed 0.5 20)";
    text.headAngle = "(head_angle 30)";
    ASSERT_TRUE(feed(body, text.str()));

    EXPECT_EQ(body.getVMQuality(), VMQ_HIGH);
    EXPECT_EQ(body.getVMWidth(), VMW_NORMAL);
    EXPECT_FLOAT_EQ(body.getViewAngle(), 60.0f);
    EXPECT_FLOAT_EQ(body.getStamina(), 8000.0f);
    EXPECT_FLOAT_EQ(body.getEffort(), 1.0f);
    EXPECT_FLOAT_EQ(body.getSpeedAmount(), 0.5f);
    // Directions change sign on reading: the server's 30 becomes -30, and with the body at 10 the
    // head points to 10 - 30 = -20. The speed direction of 20 becomes -20 in the same way.
    EXPECT_FLOAT_EQ(body.getRelativeHeadDir(), -30.0f);
    EXPECT_FLOAT_EQ(body.getHeadDir(), -20.0f);
    EXPECT_FLOAT_EQ(body.getSpeedDir(), -20.0f);
    EXPECT_FLOAT_EQ(body.getBodyDir(), 10.0f); // not changed by the message
    EXPECT_EQ(body.getSenseBodyCycle(), 10u);
    // These values are the defaults of SenseBodyText, spot-checked from the first counter to the
    // last element.
    EXPECT_EQ(body.getKickCount(), 1);
    EXPECT_EQ(body.getChangeViewCount(), 8);
    EXPECT_EQ(body.getArmExpires(), 9);
    EXPECT_EQ(body.getArmCount(), 10);
    EXPECT_EQ(body.getFocusCount(), 11);
    EXPECT_EQ(body.getTackleExpires(), 12);
    EXPECT_EQ(body.getTackleCount(), 13);
}

TEST(BodySenseBody, ViewModeWordsSetWidthAndViewAngle)
{
    struct Row
    {
        const char* viewMode;
        ViewModeQuality quality;
        ViewModeWidth width;
        float viewAngle;
    };
    // A narrow view gives 30 degrees, a normal one 60 and a wide one 90; the quality word has no
    // influence on the angle.
    const Row rows[] = {
        {"(view_mode high narrow)", VMQ_HIGH, VMW_NARROW, 30.0f},
        {"(view_mode low normal)", VMQ_LOW, VMW_NORMAL, 60.0f},
        {"(view_mode high wide)", VMQ_HIGH, VMW_WIDE, 90.0f},
        // Only the letters that tell the words apart are read.
        {"(view_mode hx na)", VMQ_HIGH, VMW_NARROW, 30.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.viewMode);
        // A fresh body per row, so a mode left over from the row before cannot pass for one that
        // was read.
        Body body = makeBody();
        SenseBodyText text;
        text.viewMode = row.viewMode;
        ASSERT_TRUE(feed(body, text.str()));
        EXPECT_EQ(body.getVMQuality(), row.quality);
        EXPECT_EQ(body.getVMWidth(), row.width);
        EXPECT_FLOAT_EQ(body.getViewAngle(), row.viewAngle);
    }
    // A width outside the enumeration gives an angle of 0 instead of one of the known angles.
    EXPECT_FLOAT_EQ(makeBody().viewWidthToViewAngle(static_cast<ViewModeWidth>(5)), 0.0f);
}

TEST(BodySenseBody, FocusTargetNamesTeamBySide)
{
    struct Row
    {
        const char* focus;
        Side side;
        TeamId team;
        int uniNum;
    };
    // The letter names a side of the field, so the team depends on the agent's own side: "r" is
    // the opponent for a left-side agent and a teammate for a right-side one. The last row uses
    // 11, the highest number tried here.
    const Row rows[] = {
        {"(focus (target r 7) (count 1))", SIDE_LEFT, TI_OPP, 7},
        {"(focus (target l 7) (count 1))", SIDE_LEFT, TI_TMM, 7},
        {"(focus (target r 3) (count 1))", SIDE_RIGHT, TI_TMM, 3},
        {"(focus (target l 11) (count 1))", SIDE_RIGHT, TI_OPP, 11},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.focus);
        Body body = makeBody();
        SenseBodyText text;
        text.focus = row.focus;
        ASSERT_TRUE(feed(body, text.str(), row.side));
        EXPECT_EQ(body.getFocusTargetTeamId(), row.team);
        EXPECT_EQ(body.getFocusTargetUniNum(), row.uniNum);
    }

    // "none" clears the number and keeps the team of the last target.
    Body body = makeBody();
    SenseBodyText text;
    text.focus = "(focus (target r 7) (count 1))";
    ASSERT_TRUE(feed(body, text.str(), SIDE_LEFT));
    text.focus = "(focus (target none) (count 2))";
    // Goes to the same body on purpose, since the kept team can only be seen after an earlier
    // target. The count is still read when there is no target.
    ASSERT_TRUE(feed(body, text.str(), SIDE_LEFT));
    EXPECT_EQ(body.getFocusTargetUniNum(), 0);
    EXPECT_EQ(body.getFocusTargetTeamId(), TI_OPP);
    EXPECT_EQ(body.getFocusCount(), 2);
}

TEST(BodySenseBody, FoulIsOptionalAndAnUnknownCardKeepsTheLastOne)
{
    struct Step
    {
        const char* foul; // "" for a message of protocol 13 without the element
        int charged;
        int card;
    };
    // One body through the whole sequence: each row starts from the state the last left.
    const Step steps[] = {
        {"", 0, 0},
        {"(foul (charged 3) (card yellow))", 3, 1},
        {"(foul (charged 4) (card blue))", 4, 1},
        {"(foul (charged 5) (card red))", 5, 2},
        {"(foul (charged 0) (card none))", 0, 0},
        {"(foul (charged 1) (card red))", 1, 2},
        {"", 0, 0},
    };
    // A single body is needed to show a kept card: yellow sets 1, then "blue" leaves it at 1 while
    // charged still moves on to 4.
    Body body = makeBody();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.foul);
        SenseBodyText text;
        // An empty string produces a message without the element, which resets both values: the
        // last row goes from a red card, 2, back to 0.
        text.foul = step.foul;
        ASSERT_TRUE(feed(body, text.str()));
        EXPECT_EQ(body.getFoulCharged(), step.charged);
        EXPECT_EQ(body.getFoulCard(), step.card);
    }
}

// The collision element lists what the agent ran into; only the ball counts here, and a
// malformed or missing element says no collision with it.
TEST(BodySenseBody, CollisionElementTellsARunIntoTheBall)
{
    // Only a list that contains "(ball)" counts. The bare word in "(collision ball)" does not, and
    // neither does a differently named element.
    const std::pair<const char*, bool> rows[] = {
        {"(collision none)", false},
        {"(collision (ball))", true},
        {"(collision (player) (ball))", true},
        {"(collision (post))", false},
        {"(collision ball)", false},
        {"(collisions (ball))", false},
        {"", false},
    };
    for (const auto& [collision, ball] : rows)
    {
        SCOPED_TRACE(collision);
        Body body = makeBody();
        SenseBodyText text;
        // The first message always reports the ball, so the rows expecting false prove that the
        // second message clears the answer and does not merely leave its initial value.
        text.collision = "(collision (ball))";
        ASSERT_TRUE(feed(body, text.str()));
        text.collision = collision;
        // The message must be accepted even when this element is malformed or missing, unlike the
        // other pieces, where such a fault rejects the whole message.
        ASSERT_TRUE(feed(body, text.str()));
        EXPECT_EQ(body.isBallCollided(), ball);
    }
}

TEST(BodySenseBody, RejectedMessageLeavesBodyAsItWas)
{
    struct Row
    {
        const char* name;
        std::string text;
    };
    SenseBodyText base;
    // Builds a message that differs from the valid one in a single piece, named by a pointer to
    // member. It works on a copy, so base stays valid for the following rows.
    auto with = [&base](std::string SenseBodyText::*piece, const std::string& value) {
        SenseBodyText text = base;
        text.*piece = value;
        return text.str();
    };
    // The rows go through the message from its kind to the foul at its end. The late ones matter
    // most for the unchanged state: by the time the tackle or foul is found wrong, the earlier
    // pieces have already been seen to be valid.
    const Row rows[] = {
        {"wrong message kind", "(see_body 10 (view_mode high normal))"},
        {"cycle not a number", with(&SenseBodyText::cycle, "ten")},
        {"negative cycle", with(&SenseBodyText::cycle, "-4")},
        {"quality letter", with(&SenseBodyText::viewMode, "(view_mode medium normal)")},
        {"width letters", with(&SenseBodyText::viewMode, "(view_mode high nice)")},
        {"width missing", with(&SenseBodyText::viewMode, "(view_mode high)")},
        {"view mode renamed", with(&SenseBodyText::viewMode, "(viewmode high normal)")},
        {"stamina not a number", with(&SenseBodyText::stamina, "(stamina lots 1 130600)")},
        {"stamina not finite", with(&SenseBodyText::stamina, "(stamina nan 1 130600)")},
        {"effort missing", with(&SenseBodyText::stamina, "(stamina 8000)")},
        {"speed infinite", with(&SenseBodyText::speed, "(speed inf 0)")},
        {"head angle missing", with(&SenseBodyText::headAngle, "(head_angle)")},
        {"counter renamed", with(&SenseBodyText::counters,
                                 "(kik 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) "
                                 "(move 7) (change_view 8)")},
        {"counters out of order", with(&SenseBodyText::counters,
                                       "(dash 2) (kick 1) (turn 3) (say 4) (turn_neck 5) "
                                       "(catch 6) (move 7) (change_view 8)")},
        {"counter not a number", with(&SenseBodyText::counters,
                                      "(kick one) (dash 2) (turn 3) (say 4) (turn_neck 5) "
                                      "(catch 6) (move 7) (change_view 8)")},
        {"arm target short", with(&SenseBodyText::arm,
                                  "(arm (movable 0) (expires 9) (target 0) (count 10))")},
        {"arm count missing", with(&SenseBodyText::arm, "(arm (movable 0) (expires 9) (target 0 0))")},
        {"focus target word", with(&SenseBodyText::focus, "(focus (target x 7) (count 1))")},
        {"focus number missing", with(&SenseBodyText::focus, "(focus (target l) (count 1))")},
        {"focus number out of range", with(&SenseBodyText::focus, "(focus (target l 12) (count 1))")},
        {"tackle count missing", with(&SenseBodyText::tackle, "(tackle (expires 12))")},
        {"foul without card", with(&SenseBodyText::foul, "(foul (charged 1))")},
        {"foul renamed", with(&SenseBodyText::foul, "(fowl (charged 1) (card none))")},
        {"truncated after counters",
         "(sense_body 10 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
         "(head_angle 0) (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) "
         "(change_view 8))"},
    };

    // Start from a body that has read one message, with counters that differ from it.
    Body body = makeBody();
    // The counters, focus and foul differ from those in the rejected messages, so a partly applied
    // message would show; the kick count, for instance, would go from 0 to 1.
    SenseBodyText first;
    first.counters = "(kick 0) (dash 1) (turn 1) (say 0) (turn_neck 0) (catch 0) (move 1) "
                     "(change_view 0)";
    first.focus = "(focus (target r 7) (count 1))";
    first.foul = "(foul (charged 2) (card yellow))";
    ASSERT_TRUE(feed(body, first.str()));
    const std::string before = senseState(body);

    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row works on its own copy, so a row that does change the state cannot affect the
        // next.
        Body copy = body;
        // Parsed here and not through feed, which would also return false for text that is no
        // S-expression. The assertion below makes sure that the refusal comes from the body.
        const std::unique_ptr<SExpression> message = SExpression::parse(row.text);
        ASSERT_NE(message, nullptr) << row.text;
        EXPECT_FALSE(copy.parseSenseBody(*message, SIDE_LEFT));
        // A false return alone is not enough: counters, change tests, position and velocity must
        // all be as before.
        EXPECT_EQ(senseState(copy), before);
    }
}

TEST(BodySenseBody, ChangeTestsCompareWithThePreviousMessage)
{
    using Test = bool (Body::*)() const;
    struct Row
    {
        const char* name;
        std::string from; // the piece of the base message...
        std::string to;   // ...replaced by this one in the second message
        Test changed;
    };
    // Each row alters one number of the base message and names the one change test that should
    // react. Expiry values may fall as well as rise; either way it is a change.
    const Row rows[] = {
        {"kick", "(kick 1)", "(kick 2)", &Body::isKickCountChanged},
        {"dash", "(dash 2)", "(dash 3)", &Body::isDashCountChanged},
        {"turn", "(turn 3)", "(turn 4)", &Body::isTurnCountChanged},
        {"say", "(say 4)", "(say 5)", &Body::isSayCountChanged},
        {"turn_neck", "(turn_neck 5)", "(turn_neck 6)", &Body::isTurnNeckCountChanged},
        {"catch", "(catch 6)", "(catch 7)", &Body::isCatchCountChanged},
        {"move", "(move 7)", "(move 8)", &Body::isMoveCountChanged},
        {"change_view", "(change_view 8)", "(change_view 9)", &Body::isChangeViewCountChanged},
        {"arm expires", "(expires 9)", "(expires 8)", &Body::isArmExpiresChanged},
        {"arm count", "(count 10)", "(count 11)", &Body::isArmCountChanged},
        {"focus count", "(count 11)", "(count 12)", &Body::isFocusCountChanged},
        {"tackle expires", "(expires 12)", "(expires 11)", &Body::isTackleExpiresChanged},
        {"tackle count", "(count 13)", "(count 14)", &Body::isTackleCountChanged},
    };
    // Lists the change test of every row above, so that each row can also check that the other
    // twelve stay quiet. A new counter needs an entry in both lists.
    const Test tests[] = {&Body::isKickCountChanged,     &Body::isDashCountChanged,
                          &Body::isTurnCountChanged,     &Body::isSayCountChanged,
                          &Body::isTurnNeckCountChanged, &Body::isCatchCountChanged,
                          &Body::isMoveCountChanged,     &Body::isChangeViewCountChanged,
                          &Body::isArmExpiresChanged,    &Body::isArmCountChanged,
                          &Body::isFocusCountChanged,    &Body::isTackleExpiresChanged,
                          &Body::isTackleCountChanged};
    const std::string base = SenseBodyText().str();

    {
        SCOPED_TRACE("two identical messages");
        Body body = makeBody();
        ASSERT_TRUE(feed(body, base));
        // The second message repeats the counters of the first, so every test must answer no,
        // whatever the first message itself counted as changed.
        ASSERT_TRUE(feed(body, base));
        for (Test test : tests)
            EXPECT_FALSE((body.*test)());
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string second = base;
        // Finds the first occurrence, which is enough because each piece occurs once in the base
        // message: "(expires 9)" belongs to the arm and "(expires 12)" to the tackle.
        const std::size_t at = second.find(row.from);
        ASSERT_NE(at, std::string::npos);
        second.replace(at, row.from.size(), row.to);
        Body body = makeBody();
        ASSERT_TRUE(feed(body, base));
        ASSERT_TRUE(feed(body, second));
        // Comparing the member pointers gives true for exactly one entry, so this checks both that
        // the right test reacts and that no other does.
        for (Test test : tests)
            EXPECT_EQ((body.*test)(), test == row.changed);
    }
}

TEST(BodySimulation, DashAcceleratesAlongBodyAndSpendsStamina)
{
    struct Row
    {
        const char* name;
        float power;
        float bodyDir;
        Vector startVel;
        // When set, the dash still changes the velocity but costs nothing, as is wanted when the
        // stamina has already been sensed.
        bool keepStamina;
        float startStamina;
        // Acceleration is power times 0.006 times effort: 100 gives 0.6, and a backward 50 gives
        // 0.3, of which 0.7 is 0.21. The caps come afterwards: a power of 200 would give 1.2 and
        // is held at 1, and 0.8 + 0.6 = 1.4 is held at 1.05.
        Vector vel;
        // The cost is the size of the power, so a backward dash of 50 leaves 7950. With 30 left, a
        // dash of 100 ends at 0 and still accelerates fully.
        float stamina;
    };
    // Type 0 of the recorded server: dash_power_rate 0.006, player_accel_max 1,
    // player_speed_max 1.05; effort 1 from the message.
    const Row rows[] = {
        {"full dash from rest", 100.0f, 0.0f, Vector(0, 0), false, 8000.0f, Vector(0.6f, 0), 7900.0f},
        // The server turns a backward dash into power towards the back: back_dash_rate 0.7
        // of it moves the body, and it costs the power.
        {"backward dash", -50.0f, 0.0f, Vector(0, 0), false, 8000.0f, Vector(-0.21f, 0), 7950.0f},
        {"stamina kept", 100.0f, 0.0f, Vector(0, 0), true, 8000.0f, Vector(0.6f, 0), 8000.0f},
        {"stamina never below zero", 100.0f, 0.0f, Vector(0, 0), false, 30.0f, Vector(0.6f, 0), 0.0f},
        {"along the body direction", 100.0f, 90.0f, Vector(0, 0), false, 8000.0f, Vector(0, 0.6f),
         7900.0f},
        {"speed capped at speedMax", 100.0f, 0.0f, Vector(0.8f, 0), false, 8000.0f,
         Vector(1.05f, 0), 7900.0f},
        {"acceleration capped at accelMax", 200.0f, 0.0f, Vector(0, 0), false, 8000.0f,
         Vector(1.0f, 0), 7800.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Body body = makeBody();
        SenseBodyText text;
        text.stamina = "(stamina " + std::to_string(row.startStamina) + " 1 130600)";
        ASSERT_TRUE(feed(body, text.str()));
        // Heading and velocity are set after the message is read, so they are the state the dash
        // starts from.
        body.setBodyDir(row.bodyDir);
        body.setVel() = row.startVel;
        const DashCommand dash(AT_NONE, row.power);
        body.simulateByAction(&dash, row.keepStamina);
        // A tolerance is used because a dash along 90 degrees leaves a tiny x component from the
        // rounded cosine.
        EXPECT_NEAR(body.getVel().getX(), row.vel.getX(), 1e-5);
        EXPECT_NEAR(body.getVel().getY(), row.vel.getY(), 1e-5);
        EXPECT_FLOAT_EQ(body.getStamina(), row.stamina);
    }
}

TEST(BodySimulation, TurnIsDampedBySpeedAndMoveSetsPosition)
{
    Body body = makeBody(); // inertia_moment 5
    body.setRelativeHeadDir(20.0f);
    body.setVel() = Vector(0.5f, 0.0f);
    const TurnCommand turn(AT_NONE, 90.0f);
    body.simulateByAction(&turn, true);
    // The faster the body moves, the less it turns: the moment is divided by 1 + inertia_moment *
    // speed, here 1 + 5 * 0.5 = 3.5, so 90 turns it by about 25.7 degrees.
    EXPECT_FLOAT_EQ(body.getBodyDir(), 90.0f / 3.5f);
    // The head is carried along with the body, as the neck angle of 20 stays the same.
    EXPECT_FLOAT_EQ(body.getHeadDir(), 90.0f / 3.5f + 20.0f);

    body.setBodyDir(170.0f);
    // At rest the divisor is 1 and the full 30 counts, so 170 + 30 = 200 has to be folded to -160.
    body.setVel() = Vector(0.0f, 0.0f);
    const TurnCommand wrap(AT_NONE, 30.0f);
    body.simulateByAction(&wrap, true);
    EXPECT_FLOAT_EQ(body.getBodyDir(), -160.0f);

    // A move places the body directly at the given point; neither its heading nor its speed plays
    // a part.
    const MoveCommand move(AT_NONE, -10.0f, 5.0f);
    body.simulateByAction(&move, true);
    EXPECT_FLOAT_EQ(body.getPos().getX(), -10.0f);
    EXPECT_FLOAT_EQ(body.getPos().getY(), 5.0f);

    // Commands that do not move the body, and none at all, change nothing.
    const std::string before = senseState(body);
    const KickCommand kick(AT_NONE, 100.0f, 0.0f);
    // Called with false so that stamina is not protected: a kick that cost any would show in the
    // compared state.
    body.simulateByAction(&kick, false);
    body.simulateByAction(nullptr, false);
    EXPECT_EQ(senseState(body), before);
}

// Turn moments must be within the range before they reach the simulation, since it stops the
// program instead of clamping them. The DeathTest ending makes the test framework run this suite
// ahead of the others.
TEST(BodySimulationDeathTest, TurnBeyondTheMomentRangeStops)
{
    Body body = makeBody(); // moments -180 .. 180
    const TurnCommand turn(AT_NONE, 200.0f);
    EXPECT_DEATH(body.simulateByAction(&turn, true), "moment");
}

TEST(BodySimulation, DynamicsMovesDecaysAndAgesOneCycle)
{
    Body body = makeBody(); // player_decay 0.4, stamina_inc_max 45, stamina_max 8000
    SenseBodyText text;
    text.stamina = "(stamina 7980 1 130600)";
    ASSERT_TRUE(feed(body, text.str()));
    body.setPos() = Vector(1.0f, 2.0f);
    body.setVel() = Vector(0.5f, -0.5f);
    // The starting values lie just below 20 and 5, where the two deviations are expected to end
    // exactly, while the valid deviation has room to grow from 1 to 1.5.
    body.setPosDeviation(19.8f);
    body.setValidPosDeviation(1.0f);
    body.setVelDeviation(4.99f);
    // Set to a definite answer so that the check below can show it being forgotten.
    body.setCollisionStatus(TA_YES);

    // Position moves by the old velocity before that decays: 1.0 + 0.5 = 1.5 in x, then 0.5 * 0.4
    // = 0.2. In the opposite order x would end at 1.2. Stamina would reach 7980 + 45 = 8025
    // without its cap.
    body.simulateByDynamics(false);
    EXPECT_FLOAT_EQ(body.getPos().getX(), 1.5f);
    EXPECT_FLOAT_EQ(body.getPos().getY(), 1.5f);
    EXPECT_FLOAT_EQ(body.getVel().getX(), 0.2f);
    EXPECT_FLOAT_EQ(body.getVel().getY(), -0.2f);
    EXPECT_FLOAT_EQ(body.getPosDeviation(), 20.0f);
    EXPECT_FLOAT_EQ(body.getValidPosDeviation(), 1.5f);
    EXPECT_FLOAT_EQ(body.getVelDeviation(), 5.0f);
    EXPECT_FLOAT_EQ(body.getStamina(), 8000.0f); // recovery capped at stamina_max
    // A collision answer belongs to one cycle, so it falls back to unknown until the next sensed
    // velocity is compared.
    EXPECT_EQ(body.getCollisionStatus(), TA_UNKNOWN);

    body.simulateByDynamics(true);
    EXPECT_FLOAT_EQ(body.getStamina(), 8000.0f);
}

TEST(BodySimulation, SensedVelocityTellsCollision)
{
    struct Row
    {
        const char* name;
        Vector predicted;
        const char* speed; // server frame: amount, direction relative to the head
        TriAnswer status;
    };
    // A large gap between predicted and sensed velocity means a collision: 0.6 against 0.1 does,
    // 0.30 against 0.28 does not. At 0.03 the direction decides, with 90 degrees counting and 30
    // not. At 0.01 on both sides there is too little motion for an answer.
    const Row rows[] = {
        {"sensed far slower", Vector(0.6f, 0), "(speed 0.1 0)", TA_YES},
        {"sensed close to the prediction", Vector(0.30f, 0), "(speed 0.28 0)", TA_NO},
        {"both nearly still", Vector(0.01f, 0), "(speed 0.01 0)", TA_UNKNOWN},
        {"pushed from rest", Vector(0, 0), "(speed 0.3 0)", TA_YES},
        {"slow but turned away", Vector(0.03f, 0), "(speed 0.03 90)", TA_YES},
        {"slow and slightly turned", Vector(0.03f, 0), "(speed 0.03 30)", TA_NO},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Created anew for each row, so a collision logged in an earlier row is not found again in
        // this one.
        MainLogCapture log;
        Body body = makeBody();
        SenseBodyText text;
        text.speed = row.speed;
        ASSERT_TRUE(feed(body, text.str()));
        // The prediction has to be in place after the message is read and before
        // completeParseSenseBody, which compares the two and then overwrites it.
        body.setVel() = row.predicted;
        body.completeParseSenseBody();
        EXPECT_EQ(body.getCollisionStatus(), row.status);
        // The log line must appear for a definite yes only, not when the answer is unknown.
        EXPECT_EQ(log.contains("*** Body Collision ***"), row.status == TA_YES);
        // The sensed velocity replaces the prediction (head and body at 0 here).
        EXPECT_NEAR(body.getVel().getMagnitude(), body.getSpeedAmount(), 1e-6);
    }
}

TEST(BodySimulation, ArmPointsFromTheHead)
{
    Body body = makeBody();
    body.setBodyDir(0.0f);
    SenseBodyText text;
    text.headAngle = "(head_angle -10)"; // head at +10 in the program's frame
    // The target is given by distance and direction relative to the head, so 5 m at -20 becomes 20
    // after the change of sign.
    text.arm = "(arm (movable 0) (expires 5) (target 5 -20) (count 1))";
    ASSERT_TRUE(feed(body, text.str()));
    body.completeParseSenseBody();
    body.setPos() = Vector(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(body.getArmTargetDir(), 20.0f);
    // Body, neck and arm angles add up: 0 + 10 + 20 = 30 degrees.
    EXPECT_FLOAT_EQ(body.getPointingDir(), 30.0f);
    // The point is reckoned from the body's current position, which was set after the message: (1,
    // 2) plus 5 m at 30 degrees is about (5.33, 4.5).
    const Vector target = body.getPointingPos();
    EXPECT_NEAR(target.getX(), 1.0f + 5.0f * std::cos(30.0 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(target.getY(), 2.0f + 5.0f * std::sin(30.0 * M_PI / 180.0), 1e-5);
}

TEST(BodyLocalisation, FarthestLineGivesHeadingAndFlagsGivePosition)
{
    FieldData field;
    struct Row
    {
        const char* name;
        std::vector<std::string> lineEntries; // all of line id 2, orientation 90
        float neck;
        float headDir;
        float bodyDir;
    };
    // The sign of the seen direction tells from which side the line is viewed. With orientation
    // 90, a seen -20 gives 90 + 70 = 160 and a seen 20 gives 90 - 70 = 20. In the second row the
    // line at 10 m would lead to another heading, so the result shows that the one at 30 m was
    // used.
    const Row rows[] = {
        {"one line", {"((l t) 30 -20)"}, 30.0f, 160.0f, 130.0f},
        {"the farther of two lines decides", {"((l t) 10 50)", "((l t) 30 -20)"}, 30.0f, 160.0f,
         130.0f},
        {"negative seen direction", {"((l t) 30 20)"}, 0.0f, 20.0f, 20.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Body body = makeBody();
        body.setRelativeHeadDir(row.neck);
        // Sized in full before any address is taken, because growing the vector later would leave
        // the stored pointers dangling.
        std::vector<FieldLine> lines(row.lineEntries.size());
        std::vector<FieldLine*> linePointers;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto entry = parsed(row.lineEntries[i]);
            ASSERT_TRUE(lines[i].parse(2, *entry, 1));
            // Needs the identifier from parse and has to run before the body uses the line, since
            // it fills in what the field data knows about it.
            lines[i].update(field);
            linePointers.push_back(&lines[i]);
        }
        // A landmark group that was not seen may be passed as null as long as its count is 0.
        body.update(nullptr, nullptr, linePointers.data(), 0, 0,
                    static_cast<unsigned int>(linePointers.size()));
        EXPECT_NEAR(body.getHeadDir(), row.headDir, 1e-4);
        // The body direction follows from the head by taking off the neck angle: 160 - 30 = 130.
        EXPECT_NEAR(body.getBodyDir(), row.bodyDir, 1e-4);
    }

    // Flags: the centre flag straight ahead at 10 m puts the agent 10 m behind it.
    Body body = makeBody();
    SenseBodyText text;
    // The message supplies the velocity that the update turns into the field frame; its -30
    // becomes 30 relative to the head.
    text.speed = "(speed 0.2 -30)";
    ASSERT_TRUE(feed(body, text.str()));
    FieldFlag flag;
    const auto entry = parsed("((f c) 10 0)");
    ASSERT_TRUE(flag.parse(0, *entry, 1));
    flag.update(field);
    FieldFlag* flags[] = {&flag};
    // Without a line the heading stays at 0, so the flag lies along the x axis and the distance
    // alone decides how far back the agent stands.
    body.update(flags, nullptr, nullptr, 1, 0, 0);
    // The limit is loose because a position from a single flag is an estimate, not an exact
    // solution.
    EXPECT_NEAR(body.getPos().getX(), -10.0f, 0.3f);
    EXPECT_NEAR(body.getPos().getY(), 0.0f, 0.3f);
    EXPECT_LT(body.getPosDeviation(), 1.0f);
    EXPECT_FLOAT_EQ(body.getValidPosDeviation(), body.getPosDeviation());
    // The sensed velocity in the (unchanged) head direction: 30 degrees left of it.
    EXPECT_NEAR(body.getVel().getMagnitude(), 0.2f, 1e-6);
    EXPECT_NEAR(body.getVel().getDirection(), 30.0f, 1e-4);

    // No landmark keeps position and heading; only the deviations are brought in line.
    const Vector pos = body.getPos();
    // A value clearly different from the position deviation, so the equality below can only hold
    // if the update overwrites it.
    body.setValidPosDeviation(7.0f);
    body.update(nullptr, nullptr, nullptr, 0, 0, 0);
    // Compared exactly, as a position that is not recomputed must not change by even a rounding
    // error.
    EXPECT_EQ(body.getPos().getX(), pos.getX());
    EXPECT_EQ(body.getValidPosDeviation(), body.getPosDeviation());
}

TEST(Body, IsAFullPlayerThatKnowsItIsTheBody)
{
    const Body body = makeBody();
    EXPECT_TRUE(body.isBody());
    EXPECT_EQ(body.getModel(), PM_FULL);
    EXPECT_EQ(body.getCollisionStatus(), TA_UNKNOWN);
    EXPECT_FLOAT_EQ(body.getVisibleDistance(), 3.0f);
    // A player copied from the body is still the agent; a fresh player is not.
    Player copy(PM_FULL);
    // Assigns only the Player part of the body, so the mark of being the agent has to be stored
    // there and copied with it.
    copy = body;
    EXPECT_TRUE(copy.isBody());
    EXPECT_FALSE(Player(PM_FULL).isBody());
}
