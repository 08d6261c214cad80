/*
 * Keeps the agent's own state in step with the server by alternating prediction and correction. A
 * sense_body message is first read whole into a scratch struct and applied only if every required
 * part was readable; completeParseSenseBody then compares the sensed velocity with the predicted
 * one to detect a collision, so it must run while vel still holds the prediction. The two simulate
 * methods carry the state forward by a command and one cycle of motion, and update corrects
 * direction and position from seen lines and flags. Head and body direction are tied together by
 * relativeHeadDir throughout.
 */
#include "worldmodel/Body.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/ConfigGroup.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "protocol/DashCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TurnCommand.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/PossiblePoints.h"

namespace
{
// Below this speed (metres per cycle) neither the predicted nor the sensed velocity says
// anything about a collision.
constexpr float STILL_SPEED = 0.02f;
// A sensed velocity this far off the prediction (absolute, or a fifth of the sensed
// speed, or in direction) means the agent collided.
constexpr float COLLISION_MIN_DIFFERENCE = 0.05f;
// The relative limit takes over from the absolute one above a sensed speed of 0.25, where a fifth
// of the speed reaches 0.05.
constexpr float COLLISION_RELATIVE_DIFFERENCE = 0.2f;
constexpr float COLLISION_ANGLE = 45.0f;

// Everything one sense_body message reports, read before any of it is applied.
struct SenseBodyValues
{
    unsigned int cycle = 0;
    ViewModeQuality quality = VMQ_LOW;
    ViewModeWidth width = VMW_NARROW;
    float stamina = 0.0f;
    float effort = 0.0f;
    float speedAmount = 0.0f;
    float speedDir = 0.0f;
    float headAngle = 0.0f;
    int kick = 0;
    int dash = 0;
    int turn = 0;
    int say = 0;
    int turnNeck = 0;
    int catches = 0;
    int move = 0;
    int changeView = 0;
    int armMovable = 0;
    int armExpires = 0;
    float armTargetDist = 0.0f;
    float armTargetDir = 0.0f;
    int armCount = 0;
    // While this is true, focusTeam and focusUniNum hold only their defaults and must not be
    // applied.
    bool focusNone = true;
    TeamId focusTeam = TI_TMM;
    int focusUniNum = 0;
    int focusCount = 0;
    int tackleExpires = 0;
    int tackleCount = 0;
    int foulCharged = 0;
    int foulCard = 0;
    bool foulCardKnown = false;
    bool ballCollided = false;
};

// Sub-list i of `list` when it is a list headed by the atom `name`, else null.
const SExpression* namedList(const SExpression& list, unsigned int i, const char* name)
{
    const SExpression* sub = list.listAt(i);
    if (sub == nullptr)
        return nullptr;
    // Element 0 is the name, so a sub-list's own values start at index 1.
    const SExpAtomic* head = sub->atomAt(0);
    if (head == nullptr || head->asString() != name)
        return nullptr;
    return sub;
}

// Accepts a null list so that a namedList result can be passed in unchecked; on failure value
// keeps what it had.
bool readInt(const SExpression* list, unsigned int i, int& value)
{
    if (list == nullptr)
        return false;
    const std::optional<int> read = list->intAt(i);
    if (!read)
        return false;
    value = *read;
    return true;
}

bool readFloat(const SExpression* list, unsigned int i, float& value)
{
    if (list == nullptr)
        return false;
    const std::optional<float> read = list->floatAt(i);
    // NaN and infinity count as unreadable, because one such number would spread through every
    // vector and angle computed from it.
    if (!read || !std::isfinite(*read))
        return false;
    value = *read;
    return true;
}

// ("<name>" N) at position i of the message.
bool readCounter(const SExpression& msg, unsigned int i, const char* name, int& value)
{
    return readInt(namedList(msg, i, name), 1, value);
}

// First character of atom i of `list`, or '\0' when it is missing or empty.
char firstLetter(const SExpression& list, unsigned int i, unsigned int letter = 0)
{
    const SExpAtomic* atom = list.atomAt(i);
    // The size test covers both an empty atom and one too short for the requested letter.
    if (atom == nullptr || atom->asString().size() <= letter)
        return '\0';
    return atom->asString()[letter];
}

bool readViewMode(const SExpression& msg, SenseBodyValues& values)
{
    const SExpression* viewMode = namedList(msg, 2, "view_mode");
    if (viewMode == nullptr)
        return false;
    const char quality = firstLetter(*viewMode, 1);
    if (quality == 'l')
        values.quality = VMQ_LOW;
    else if (quality == 'h')
        values.quality = VMQ_HIGH;
    else
        return false;
    const char width = firstLetter(*viewMode, 2);
    // Narrow and normal share their first letter, so the second one decides: 'a' for narrow, 'o'
    // for normal.
    if (width == 'w')
        values.width = VMW_WIDE;
    else if (width == 'n' && firstLetter(*viewMode, 2, 1) == 'a')
        values.width = VMW_NARROW;
    else if (width == 'n' && firstLetter(*viewMode, 2, 1) == 'o')
        values.width = VMW_NORMAL;
    else
        return false;
    return true;
}

bool readArm(const SExpression& msg, SenseBodyValues& values)
{
    const SExpression* arm = namedList(msg, 14, "arm");
    if (arm == nullptr)
        return false;
    // The target list holds two numbers, distance and then direction; if it is missing, the null
    // pointer makes both reads below fail and the message is rejected.
    const SExpression* target = namedList(*arm, 3, "target");
    return readInt(namedList(*arm, 1, "movable"), 1, values.armMovable) &&
           readInt(namedList(*arm, 2, "expires"), 1, values.armExpires) &&
           readFloat(target, 1, values.armTargetDist) &&
           readFloat(target, 2, values.armTargetDir) &&
           readInt(namedList(*arm, 4, "count"), 1, values.armCount);
}

// Expects a target and a count. For an agent on the left side, a target of l 7 becomes team TI_TMM
// with number 7, while r 7 becomes TI_OPP with number 7.
bool readFocus(const SExpression& msg, Side side, SenseBodyValues& values)
{
    const SExpression* focus = namedList(msg, 15, "focus");
    if (focus == nullptr)
        return false;
    const SExpression* target = namedList(*focus, 1, "target");
    if (target == nullptr || !readInt(namedList(*focus, 2, "count"), 1, values.focusCount))
        return false;
    const SExpAtomic* who = target->atomAt(1);
    if (who == nullptr)
        return false;
    // No player is named here, so the number is not read; the count has already been stored above.
    if (who->asString() == "none")
    {
        values.focusNone = true;
        return true;
    }
    const char letter = who->asString()[0];
    if (letter != 'l' && letter != 'r')
        return false;
    // The number names a player, so it must be one the server can give.
    if (!readInt(target, 2, values.focusUniNum) || values.focusUniNum < 1 ||
        values.focusUniNum > static_cast<int>(Player::MAX_UNI_NUM))
        return false;
    // The message names sides of the field, so the same letter means teammate or opponent
    // depending on the side passed in.
    const Side targetSide = letter == 'l' ? SIDE_LEFT : SIDE_RIGHT;
    values.focusNone = false;
    values.focusTeam = targetSide == side ? TI_TMM : TI_OPP;
    return true;
}

bool readTackle(const SExpression& msg, SenseBodyValues& values)
{
    const SExpression* tackle = namedList(msg, 16, "tackle");
    if (tackle == nullptr)
        return false;
    return readInt(namedList(*tackle, 1, "expires"), 1, values.tackleExpires) &&
           readInt(namedList(*tackle, 2, "count"), 1, values.tackleCount);
}

// The collision element names what the agent ran into in the last step: "none", or any of
// "(ball)", "(player)" and "(post)". Absent or unread, no collision with the ball is known.
void readCollision(const SExpression& msg, SenseBodyValues& values)
{
    values.ballCollided = false;
    const SExpression* collision = namedList(msg, 17, "collision");
    if (collision == nullptr)
        return;
    // Starts at 1 to skip the element's name. Several objects can be listed, so the loop looks at
    // all of them, and a plain "none" is no sub-list and matches nothing.
    for (unsigned int i = 1; i < static_cast<unsigned int>(collision->size()); ++i)
        if (namedList(*collision, i, "ball") != nullptr)
            values.ballCollided = true;
}

// The foul element exists only from protocol 14 on; without it nothing was charged.
bool readFoul(const SExpression& msg, SenseBodyValues& values)
{
    // With 18 elements the last index is 17, so there is no foul element; the card is then known
    // to be none, and any earlier card gets cleared.
    if (msg.size() <= 18)
    {
        values.foulCharged = 0;
        values.foulCard = 0;
        values.foulCardKnown = true;
        return true;
    }
    const SExpression* foul = namedList(msg, 18, "foul");
    if (foul == nullptr || !readInt(namedList(*foul, 1, "charged"), 1, values.foulCharged))
        return false;
    const SExpression* card = namedList(*foul, 2, "card");
    if (card == nullptr)
        return false;
    const SExpAtomic* kind = card->atomAt(1);
    if (kind == nullptr)
        return false;
    values.foulCardKnown = true;
    if (kind->asString() == "none")
        values.foulCard = 0;
    else if (kind->asString() == "yellow")
        values.foulCard = 1;
    else if (kind->asString() == "red")
        values.foulCard = 2;
    else
        values.foulCardKnown = false; // an unknown card keeps the one we have
    return true;
}

// Positions in the message are fixed, so an element that moves or changes its name makes the whole
// read fail. Values may then be partly filled, which does no harm as long as the caller discards
// it.
bool readSenseBody(const SExpression& msg, Side side, SenseBodyValues& values)
{
    const SExpAtomic* kind = msg.atomAt(0);
    if (kind == nullptr || kind->asString() != "sense_body")
        return false;
    // Read as signed so that a negative cycle is refused; converted directly, -1 would become a
    // huge unsigned time.
    int cycle = 0;
    if (!readInt(&msg, 1, cycle) || cycle < 0)
        return false;
    values.cycle = static_cast<unsigned int>(cycle);
    // Called outside the chain of conditions below because a missing collision element must not
    // reject the message.
    readCollision(msg, values);
    const SExpression* stamina = namedList(msg, 3, "stamina");
    const SExpression* speed = namedList(msg, 4, "speed");
    return readViewMode(msg, values) && readFloat(stamina, 1, values.stamina) &&
           readFloat(stamina, 2, values.effort) && readFloat(speed, 1, values.speedAmount) &&
           readFloat(speed, 2, values.speedDir) &&
           readFloat(namedList(msg, 5, "head_angle"), 1, values.headAngle) &&
           readCounter(msg, 6, "kick", values.kick) && readCounter(msg, 7, "dash", values.dash) &&
           readCounter(msg, 8, "turn", values.turn) && readCounter(msg, 9, "say", values.say) &&
           readCounter(msg, 10, "turn_neck", values.turnNeck) &&
           readCounter(msg, 11, "catch", values.catches) &&
           readCounter(msg, 12, "move", values.move) &&
           readCounter(msg, 13, "change_view", values.changeView) && readArm(msg, values) &&
           readFocus(msg, side, values) && readTackle(msg, values) && readFoul(msg, values);
}
} // namespace

Body::Body() : Player(PM_FULL)
{
    bodyFlag = true;
}

void Body::setServerParamVars(const ConfigGroup& serverParam)
{
    Player::setServerParamVars(serverParam);
    visibleDistance = serverParam["visible_distance"].asFloat();
}

// Applies a message completely or not at all: on false no member has changed, including the
// previous counters. It leaves vel alone, since completeParseSenseBody still needs the predicted
// value.
bool Body::parseSenseBody(const SExpression& msg, Side side)
{
    SenseBodyValues values;
    if (!readSenseBody(msg, side, values))
        return false;

    // The previous values must be saved before the new ones overwrite them. Each pair then spans
    // two accepted messages, because a rejected one never gets here.
    prevKickCount = kickCount;
    prevDashCount = dashCount;
    prevTurnCount = turnCount;
    prevSayCount = sayCount;
    prevTurnNeckCount = turnNeckCount;
    prevCatchCount = catchCount;
    prevMoveCount = moveCount;
    prevChangeViewCount = changeViewCount;
    prevArmExpires = armExpires;
    prevArmCount = armCount;
    prevFocusCount = focusCount;
    prevTackleExpires = tackleExpires;
    prevTackleCount = tackleCount;

    senseBodyCycle = values.cycle;
    vmQuality = values.quality;
    vmWidth = values.width;
    stamina = values.stamina;
    effort = values.effort;
    speedAmount = values.speedAmount;
    kickCount = values.kick;
    dashCount = values.dash;
    turnCount = values.turn;
    sayCount = values.say;
    turnNeckCount = values.turnNeck;
    catchCount = values.catches;
    moveCount = values.move;
    changeViewCount = values.changeView;
    armMovable = values.armMovable;
    armExpires = values.armExpires;
    armTargetDist = values.armTargetDist;
    armCount = values.armCount;
    // Number 0 means no focus target, which cannot clash with a player because readFocus accepts
    // numbers from 1 up. The team keeps its last value, so the number has to be checked first.
    if (values.focusNone)
        focusTargetUniNum = 0;
    else
    {
        focusTargetTeamId = values.focusTeam;
        focusTargetUniNum = values.focusUniNum;
    }
    focusCount = values.focusCount;
    tackleExpires = values.tackleExpires;
    tackleCount = values.tackleCount;
    ballCollided = values.ballCollided;
    foulCharged = values.foulCharged;
    if (values.foulCardKnown)
        foulCard = values.foulCard;

    // The server's directions are clockwise; the program's frame is mirrored in y.
    relativeHeadDir = -values.headAngle;
    // This direction is relative to the head, so headDir has to be added to get a global one.
    speedDir = -values.speedDir;
    armTargetDir = -values.armTargetDir;
    // The body direction is still the one from before this message.
    headDir = Degree::normalizeAngle(bodyDir + relativeHeadDir);
    viewAngle = viewWidthToViewAngle(vmWidth);
    return true;
}

void Body::completeParseSenseBody()
{
    // Copied before vel is overwritten, as this is the only record of what the simulation
    // expected.
    const Vector predicted = vel;
    Vector sensed;
    sensed.setAsPolar(speedAmount, headDir + speedDir);
    vel = sensed;

    // Vectors this short have no dependable direction, so comparing them could report a collision
    // for an agent standing still.
    if (predicted.getMagnitude() <= STILL_SPEED && sensed.getMagnitude() <= STILL_SPEED)
        collisionStatus = TA_UNKNOWN;
    else
    {
        // At a sensed speed of 0.5 a difference of up to 0.1 is accepted; at 0.1 the floor of 0.05
        // applies instead of 0.02.
        const float allowed =
            std::fmax(sensed.getMagnitude() * COLLISION_RELATIVE_DIFFERENCE, COLLISION_MIN_DIFFERENCE);
        // The angle test matters at low speed: two velocities of 0.03 at right angles differ by
        // only about 0.042, under the floor, yet 90 degrees counts as a collision.
        const bool collided =
            (predicted - sensed).getMagnitude() > allowed ||
            std::fabs(Degree::getDeltaAngle(predicted.getDirection(), sensed.getDirection())) >
                COLLISION_ANGLE;
        collisionStatus = collided ? TA_YES : TA_NO;
        if (collided)
            *logger.mainLog << "*** Body Collision ***" << std::endl;
    }
    pointingDir = Degree::normalizeAngle(headDir + armTargetDir);
}

// Applies only the command's immediate effect. A dash changes velocity and stamina but not
// position, which follows in simulateByDynamics; a turn changes directions, and a move sets the
// position and leaves the velocity as it was. Null and other commands change nothing.
void Body::simulateByAction(const Command* cmd, bool keepStamina)
{
    if (cmd == nullptr)
        return;
    if (const DashCommand* dash = dynamic_cast<const DashCommand*>(cmd))
    {
        const float power = dash->getPower();
        // The length is signed: a negative power accelerates backwards. A backward dash
        // goes to the server as a forward power towards the back, which moves the body
        // by the back-dash share of it.
        const float rate = power >= 0.0f ? 1.0f : backDashRate;
        float length = power * rate * dashPowerRate * effort;
        // Limits the size and keeps the sign: with accelMax 1, a length of -1.3 becomes -1 and
        // still points backwards.
        if (std::fabs(length) > accelMax)
            length = std::copysign(accelMax, length);
        Vector accel;
        accel.setAsPolar(length, bodyDir);
        vel += accel;
        // The limit applies to the sum of old velocity and acceleration, and only shortens it
        // without turning it.
        if (vel.getMagnitude() > speedMax)
            vel.setAsPolar(speedMax, vel.getDirection());
        if (!keepStamina)
        {
            // Forward or backward, a dash costs its power.
            stamina -= std::fabs(power);
            if (stamina < 0.0f)
                stamina = 0.0f;
        }
    }
    else if (const TurnCommand* turn = dynamic_cast<const TurnCommand*>(cmd))
    {
        const float moment = turn->getDirection();
        ASSERT(moment >= minMoment && moment <= maxMoment);
        // The faster the agent moves, the less its turn takes effect.
        const float actual = moment / (1.0f + inertiaMoment * vel.getMagnitude());
        bodyDir = Degree::normalizeAngle(bodyDir + actual);
        // The neck angle is relative to the body, so the head turns along and its global direction
        // must be recomputed.
        headDir = Degree::normalizeAngle(bodyDir + relativeHeadDir);
    }
    else if (const MoveCommand* move = dynamic_cast<const MoveCommand*>(cmd))
        pos.setAsCartesian(move->getX(), move->getY());
}

// Moves by the full velocity before decaying it: with velocity 0.4 and decay 0.4 the agent
// advances 0.4 and keeps 0.16 for the next cycle. Deviations grow each cycle up to the values that
// stand for unknown.
void Body::simulateByDynamics(bool keepStamina)
{
    pos += vel;
    vel *= decay;
    posDeviation = std::fmin(posDeviation + 0.5f, UNKNOWN_POS_DEVIATION);
    validPosDeviation = std::fmin(validPosDeviation + 0.5f, UNKNOWN_POS_DEVIATION);
    velDeviation = std::fmin(velDeviation + 0.02f, UNKNOWN_VEL_DEVIATION);
    if (!keepStamina)
        stamina = std::fmin(stamina + staminaIncMax, staminaMax);
    // A simulated cycle has no sensed velocity to judge by. Ball::simulateByDynamics in mode 2
    // reads this status, so if it runs after this call it no longer sees a sensed collision.
    collisionStatus = TA_UNKNOWN;
}

// Directions are corrected first because the velocity at the end is built from headDir. Without
// lines the directions stay as they were, and without flags the position does.
void Body::update(FieldFlag** flags, FieldGoal**, FieldLine** lines, unsigned int flagCount,
                  unsigned int, unsigned int lineCount)
{
    if (lineCount > 0 && lines != nullptr)
    {
        // The farthest line gives the steadiest bearing.
        const FieldLine* farthest = lines[0];
        for (unsigned int i = 1; i < lineCount; ++i)
            if (lines[i]->getHeadVec().getMagnitude() > farthest->getHeadVec().getMagnitude())
                farthest = lines[i];
        // With orient 0, a line seen at 60 gives a head direction of 0 - 60 + 90 = 30, and one
        // seen at -60 gives 0 + 60 - 90 = -30.
        const float seen = farthest->getHeadVec().getDirection();
        const float orient = farthest->getPrependOrient();
        // A line is seen at right angles to the direction that points out of the field
        // across it; the sign of the seen direction tells on which side.
        headDir = Degree::normalizeAngle(seen >= 0.0f ? orient - seen + 90.0f : orient - seen - 90.0f);
        // Lines are seen relative to the head, so the body direction is derived backwards by
        // taking off the neck angle, the reverse of parseSenseBody.
        bodyDir = Degree::normalizeAngle(headDir - relativeHeadDir);
    }
    if (flagCount > 0 && flags != nullptr)
    {
        float deviation = posDeviation;
        // Landmark distances are quantised with their own, finer step.
        pos = possiblePoints.calculateBodyPosition(*this, flags,
                                                   static_cast<int>(flagCount), deviation,
                                                   quantizeStepL);
        posDeviation = deviation;
    }
    // Stands outside the flag block, so a see without flags takes over the current posDeviation as
    // well.
    validPosDeviation = posDeviation;
    // Rebuilds the sensed velocity because headDir may just have changed; the speed and its
    // relative direction are still those of the last sense_body.
    vel.setAsPolar(speedAmount, headDir + speedDir);
}

float Body::viewWidthToViewAngle(ViewModeWidth width) const
{
    switch (width)
    {
    case VMW_NARROW:
        return 30.0f;
    case VMW_NORMAL:
        return 60.0f;
    case VMW_WIDE:
        return 90.0f;
    }
    // Reached only for a value outside the three widths.
    return 0.0f;
}

// Uses the current headDir and pos, unlike pointingDir, which is fixed when the message is
// completed. At (10, 5) with headDir 30, arm direction -30 and distance 4, the result is (14, 5).
Vector Body::getPointingPos() const
{
    Vector arm;
    arm.setAsPolar(armTargetDist, headDir + armTargetDir);
    return pos + arm;
}
