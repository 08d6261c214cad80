#include "worldmodel/Player.h"

#include <cmath>
#include <iostream>

#include "foundation/Basics.h"
#include "foundation/ConfigGroup.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/PossiblePoints.h"

namespace
{
// Value of `key` when the group holds it.
bool findFloat(const ConfigGroup& group, const char* key, float& value)
{
    const auto it = group.values.find(key);
    if (it == group.values.end())
        return false;
    value = it->second.asFloat();
    return true;
}

// Identification ranges (metres) within which the agent would have recognised a player.
constexpr float FULL_IDENTIFY_DISTANCE = 20.0f;
constexpr float HALF_IDENTIFY_DISTANCE = 40.0f;
constexpr float QUARTER_IDENTIFY_DISTANCE = 65535.0f;
// Extra speed (metres per cycle) an assumed dash adds, and the speed from which a
// sighted player is taken to be dashing.
constexpr float ASSUMED_DASH_ACCEL = 0.6f;
constexpr float DASHING_SPEED = 0.2f;
constexpr unsigned int ASSUMED_DASH_CYCLES = 2;
// A change of velocity above this (metres per cycle) shows where the body faces.
constexpr float BODY_TURN_ACCEL = 0.15f;
// A heard player's position deviation in metres per unit of its reported speed.
constexpr float HEARD_POS_DEVIATION_RATE = 0.5f;
} // namespace

Player::Player(PlayerModel playerModel) : model(playerModel)
{
}

void Player::setServerParamVars(const ConfigGroup& serverParam)
{
    Object::setServerParamVars(serverParam);
    accelMax = serverParam["player_accel_max"].asFloat();
    decay = serverParam["player_decay"].asFloat();
    rand = serverParam["player_rand"].asFloat();
    size = serverParam["player_size"].asFloat();
    speedMax = serverParam["player_speed_max"].asFloat();
    staminaMax = serverParam["stamina_max"].asFloat();
    effortDecThr = serverParam["effort_dec_thr"].asFloat();
    recoverDecThr = serverParam["recover_dec_thr"].asFloat();
    maxNeckAng = serverParam["maxneckang"].asFloat();
    minNeckAng = serverParam["minneckang"].asFloat();
    maxNeckMoment = serverParam["maxneckmoment"].asFloat();
    minNeckMoment = serverParam["minneckmoment"].asFloat();
    catchableAreaL = serverParam["catchable_area_l"].asFloat();
    catchableAreaW = serverParam["catchable_area_w"].asFloat();
    serverKickPowerRateKnown = findFloat(serverParam, "kick_power_rate", serverKickPowerRate);
    float banCycles = 5.0f;
    if (findFloat(serverParam, "catch_ban_cycle", banCycles) && banCycles >= 0.0f && banCycles <= 1000.0f)
        catchBanCycle = static_cast<int>(banCycles);
    // A rate outside (0, 1] would stop or speed up every backward dash: keep the full rate.
    if (!findFloat(serverParam, "back_dash_rate", backDashRate) ||
        !(backDashRate > 0.0f && backDashRate <= 1.0f))
        backDashRate = 1.0f;
}

void Player::setType(int newType, const ConfigGroup& playerType)
{
    type = static_cast<unsigned int>(newType);
    staminaIncMax = playerType["stamina_inc_max"].asFloat();
    inertiaMoment = playerType["inertia_moment"].asFloat();
    dashPowerRate = playerType["dash_power_rate"].asFloat();
    kickableMargin = playerType["kickable_margin"].asFloat();
    kickRand = playerType["kick_rand"].asFloat();
    extraStamina = playerType["extra_stamina"].asFloat();
    effortMax = playerType["effort_max"].asFloat();
    effortMin = playerType["effort_min"].asFloat();
    // Types of protocol 13 carry neither of the next two: the kick power rate is then the
    // server's, and the foul detection probability the server's default.
    if (!findFloat(playerType, "kick_power_rate", kickPowerRate))
        kickPowerRate = serverKickPowerRateKnown ? serverKickPowerRate
                                                 : playerType["kick_power_rate"].asFloat();
    if (!findFloat(playerType, "foul_detect_probability", foulDetectProbability))
        foulDetectProbability = 0.5f;
    // Types of protocol 13 carry no stretch of the catch box either: the default type's 1.
    // A stretch outside [1, 2) would leave no sure box: keep 1.
    if (!findFloat(playerType, "catchable_area_l_stretch", catchAreaLStretch) ||
        !(catchAreaLStretch >= 1.0f && catchAreaLStretch < 2.0f))
        catchAreaLStretch = 1.0f;
    speedMax = playerType["player_speed_max"].asFloat();
    decay = playerType["player_decay"].asFloat();
    size = playerType["player_size"].asFloat();
}

bool Player::isAlive() const
{
    const float limit = model == PM_FULL ? ALIVE_FULL_POS_DEVIATION : VALID_POS_DEVIATION;
    return validPosDeviation < limit;
}

bool Player::parse(TeamId team, unsigned int number, bool isGoalie, const SExpression& entry,
                   unsigned int time)
{
    // Check every value before anything is stored (Object::parse checks its own part).
    const unsigned int count = entryValueCount(entry);
    if (count < 2 || count > 7)
        return false;
    float values[7];
    for (unsigned int k = 0; k < count; ++k)
        if (!entryValue(entry, k, values[k]))
            return false;
    // A numbered player's mark seen in an earlier see within a tackler's freeze is the same
    // tackle's.
    const bool markedBefore = tackling && number != 0 && number == uniNum && time <= seeTime + TACKLE_MARK_CYCLES;
    if (!Object::parse(entry, time))
        return false;

    tackling = false;
    kicking = false;
    lying = false;
    relativeBodyDir = NO_VALUE;
    relativeHeadDir = NO_VALUE;
    relativePointingDir = NO_VALUE;

    if (number > MAX_UNI_NUM)
        number = 0;
    setUniNum(number);
    goalie = isGoalie;
    teamId = team;
    model = team == TI_UNKNOWN ? PM_QUARTER : (number != 0 ? PM_FULL : PM_HALF);

    // The server's directions are clockwise; the program's frame is mirrored in y.
    if (count >= 6)
    {
        relativeBodyDir = -values[4];
        relativeHeadDir = -values[5];
    }
    const char marker = entryMarker(entry);
    markShown = model != PM_QUARTER;
    if (model != PM_QUARTER)
    {
        if (marker == 't')
        {
            tackling = true;
            if (!markedBefore)
                tackleSeenSince = time;
        }
        else if (marker == 'k')
            kicking = true;
        else if (marker == 'f')
            lying = true;
    }
    if (count % 2 == 1)
        relativePointingDir = -values[count - 1];
    // A record without a number may be another player's next time.
    if (markShown && !tackling)
        unmarkedSeenTime = time;
    else if (number == 0)
        unmarkedSeenTime = 0;
    return true;
}

void Player::update(const Body& body, PlayMode playMode)
{
    float deviation = posDeviation;
    pos = possiblePoints.calculatePlayerPosition(*this, body, deviation, quantizeStep);
    posDeviation = deviation;
    validPosDeviation = posDeviation;

    updateRelativeVectors(body);

    if (relativeBodyDir != NO_VALUE)
    {
        bodyDir = Degree::normalizeAngle(relativeBodyDir + body.getHeadDir());
        headDir = Degree::normalizeAngle(relativeHeadDir + body.getHeadDir());
    }

    updateVelocityBySeeChanges(body);

    if (relativePointingDir == NO_VALUE)
    {
        pointingDir = NO_VALUE;
        stamina = staminaMax;
    }
    else
    {
        // Teammates tell their stamina by the direction they point their arm in.
        pointingDir = Degree::normalizeAngle(relativePointingDir + body.getHeadDir());
        const float top = playMode == PLAY_ON ? 2500.0f : 3850.0f;
        stamina = Basics::reRate(Degree::absoluteAngle(pointingDir), 0.0f, 270.0f, 1000.0f, top,
                                 RRM_ASCENDING);
    }

    executeAPVR(body);
    executeAPDR(body);

    if (velSeeTime == seeTime && vel.getMagnitude() > DASHING_SPEED)
    {
        *logger.mainLog << "APMR: started for player " << static_cast<int>(teamId) << " "
                          << uniNum << "." << std::endl;
        dashExpires = ASSUMED_DASH_CYCLES;
    }
}

void Player::virtualUpdate(const Body& body)
{
    pos = body.getPos() + absVec;
}

void Player::executeAPVR(const Body& body)
{
    // Only a fully identified player is surely the one seen in the cycle before.
    if (updateVelocityByNearSightings(body, model == PM_FULL, NEAR_DISTANCE))
        *logger.mainLog << "APVR: executed for player " << static_cast<int>(teamId) << " "
                          << uniNum << "." << std::endl;
}

void Player::executeAPDR(const Body&)
{
    if (model == PM_FULL && velSeeTime == seeTime && lastVelTime != 0 &&
        lastVelTime == velSeeTime - 1 && decay != 0.0f)
    {
        const Vector accel = vel / decay - lastVel;
        if (accel.getMagnitude() > BODY_TURN_ACCEL)
        {
            bodyDir = accel.getDirection();
            *logger.mainLog << "APDR: executed for player " << static_cast<int>(teamId) << " "
                              << uniNum << "." << std::endl;
        }
    }
    if (velSeeTime == seeTime)
    {
        lastVel = vel;
        lastVelTime = seeTime;
    }
    else
        lastVelTime = 0;
}

void Player::simulateByDynamics(const Body& body)
{
    if (dashExpires > 0 && bodyDir != NO_VALUE)
    {
        *logger.mainLog << "APMR: accelerated for player " << static_cast<int>(teamId) << " "
                          << uniNum << "." << std::endl;
        Vector accel;
        accel.setAsPolar(ASSUMED_DASH_ACCEL, bodyDir);
        vel += accel;
        if (vel.getMagnitude() > speedMax)
            vel.setAsPolar(speedMax, vel.getDirection());
    }
    pos += vel;
    vel *= decay;
    posDeviation = std::fmin(posDeviation + 1.0f, UNKNOWN_POS_DEVIATION);
    validPosDeviation = std::fmin(validPosDeviation + 1.0f, UNKNOWN_POS_DEVIATION);
    velDeviation = std::fmin(velDeviation + 0.02f, UNKNOWN_VEL_DEVIATION);
    updateRelativeVectors(body);
    if (dashExpires > 0)
        --dashExpires;
}

void Player::updateByHear(float x, float y, float speed, float dir, const Body& body)
{
    *logger.mainLog << "Player::updateByHear" << std::endl;
    pos.setAsCartesian(x, y);
    vel.setAsPolar(speed, dir);
    posDeviation = HEARD_POS_DEVIATION_RATE * speed;
    validPosDeviation = 0.0f;
    velDeviation = 0.0f;
    updateRelativeVectors(body);
}

void Player::updateByRadar(float dist, float dir, const Body& body, const Ball& ball)
{
    Vector offset;
    offset.setAsPolar(dist, dir);
    pos = ball.getPos() + offset;
    posDeviation = 1.0f;
    validPosDeviation = 0.0f;
    velDeviation = 0.0f;
    updateRelativeVectors(body);
}

void Player::setByAnotherPlayer(const Player& other, const Body& body)
{
    // The sighting's marks go with it, one of a record without a number too; a tackle mark
    // this record showed within a freeze is the same tackle's.
    const bool markedBefore = tackling && other.seeTime <= seeTime + TACKLE_MARK_CYCLES;
    posDeviation = other.posDeviation;
    validPosDeviation = other.validPosDeviation;
    velDeviation = other.velDeviation;
    seeDistance = other.seeDistance;
    seeDirection = other.seeDirection;
    seeDistChange = other.seeDistChange;
    seeDirChange = other.seeDirChange;
    seeTime = other.seeTime;
    velSeeTime = other.velSeeTime;
    pos = other.pos;
    vel = other.vel;
    absVec = other.absVec;
    bodyVec = other.bodyVec;
    headVec = other.headVec;
    tackleSeenSince = other.tackling && markedBefore ? tackleSeenSince : other.tackleSeenSince;
    if (other.markShown && !other.tackling)
        unmarkedSeenTime = other.seeTime;
    tackling = other.tackling;
    kicking = other.kicking;
    lying = other.lying;
    markShown = other.markShown;
    stamina = other.stamina;
    bodyDir = other.bodyDir;
    headDir = other.headDir;
    pointingDir = other.pointingDir;
    relativeBodyDir = other.relativeBodyDir;
    relativeHeadDir = other.relativeHeadDir;
    relativePointingDir = other.relativePointingDir;
    dashExpires = other.dashExpires;
    goalie = goalie || other.goalie;

    if (model == PM_FULL && other.model == PM_FULL)
    {
        setUniNum(other.uniNum);
        type = other.type;
        staminaIncMax = other.staminaIncMax;
        inertiaMoment = other.inertiaMoment;
        dashPowerRate = other.dashPowerRate;
        kickableMargin = other.kickableMargin;
        kickRand = other.kickRand;
        extraStamina = other.extraStamina;
        effortMax = other.effortMax;
        effortMin = other.effortMin;
        kickPowerRate = other.kickPowerRate;
        foulDetectProbability = other.foulDetectProbability;
    }
    if (model != PM_QUARTER && other.model != PM_QUARTER)
        teamId = other.teamId;

    executeAPVR(body);
    executeAPDR(body);
}

bool Player::canBodySee(const Vector&, float halfViewAngle, float visibleDistance) const
{
    const float distance = absVec.getMagnitude();
    const float margin = 0.75f * posDeviation;
    const float reach = distance + margin;
    if (reach < visibleDistance)
        return true;
    float identifyDistance = QUARTER_IDENTIFY_DISTANCE;
    if (model == PM_FULL)
        identifyDistance = FULL_IDENTIFY_DISTANCE;
    else if (model == PM_HALF)
        identifyDistance = HALF_IDENTIFY_DISTANCE;
    // A zero distance gives an infinite quotient, whose arc tangent is 90 degrees.
    const float spread = Degree::arcTan(static_cast<float>(
        static_cast<double>(margin) / static_cast<double>(distance)));
    return std::fabs(headVec.getDirection()) + spread < halfViewAngle && reach < identifyDistance;
}

bool Player::parseFullState(TeamId team, unsigned int number, bool isGoalie,
                            const SExpression& entry, unsigned int time)
{
    // x, y, vx, vy, body direction, neck angle: all six must be finite numbers.
    float values[6];
    for (unsigned int k = 0; k < 6; ++k)
        if (!entryValue(entry, k, values[k]))
            return false;

    seeDirection = NO_VALUE;
    seeDistChange = NO_VALUE;
    seeDirChange = NO_VALUE;
    teamId = team;
    setUniNum(number > MAX_UNI_NUM ? 0 : number);

    // The global view is in the server's frame: y and directions are mirrored.
    pos.setAsCartesian(values[0], -values[1]);
    vel.setAsCartesian(values[2], -values[3]);
    bodyDir = Degree::normalizeAngle(-values[4]);
    // The server reports the neck angle relative to the body; the head's global
    // direction adds the body direction.
    headDir = Degree::normalizeAngle(bodyDir - values[5]);

    tackling = false;
    kicking = false;
    lying = false;
    markShown = true;
    pointingDir = 0.0f;
    if (const SExpAtomic* seventh = entry.atomAt(7))
    {
        const std::string_view text = seventh->asString();
        if (text == "t")
            tackling = true;
        else if (text == "k")
            kicking = true;
        else if (text == "f")
            lying = true;
        else if (const std::optional<float> dir = seventh->asFloat(); dir && std::isfinite(*dir))
            pointingDir = Degree::normalizeAngle(-*dir);
    }
    if (const SExpAtomic* eighth = entry.atomAt(8))
    {
        if (eighth->asString() == "y")
            std::cerr << "yellow card\n";
        else if (eighth->asString() == "r")
            std::cerr << "red card\n";
    }

    posDeviation = 0.0f;
    validPosDeviation = 0.0f;
    goalie = isGoalie;
    model = PM_FULL;
    seeTime = time;
    return true;
}
