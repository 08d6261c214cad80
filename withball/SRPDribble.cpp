/*
 * Rates the trial kicks of the world model's kick calculator and prepares a kick for the best one.
 * In getValue, findOwnCatchers first caches the agent's catch record for each trial. The term
 * methods then fill parallel tables that share the candidate index, and a weighted sum plus
 * penalties picks the winner. The winner's rating decides the returned value, while the prepared
 * kick itself aims at a point on a parabola towards the goal, not at the winning trial's catch
 * point. The kick stays in preparedCommand until execute moves it out, so getValue has to run
 * before execute.
 */
#include "withball/SRPDribble.h"

#include <algorithm>
#include <cmath>

#include "decision/Form.h"
#include "decision/Library.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"
#include "foundation/Rect.h"
#include "foundation/VecPosition.h"
#include "skills/KickToPointVelocity.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/KickCalculate.h"
#include "worldmodel/KickInterceptCalculate.h"
#include "worldmodel/KickInterceptPlayer.h"
#include "worldmodel/Player.h"
#include "worldmodel/WorldModel.h"

namespace
{

// Term value of a candidate the agent does not get back.
constexpr float NOT_CAUGHT = -999.0f;
// Stands in for the field and speed terms. With the field weight of 150 it alone contributes
// -150000, which keeps a trial the agent does not win far down the ranking.
constexpr float NOT_CAUGHT_FIELD = -1000.0f;
// Rating penalties.
constexpr float FORBIDDEN = -10001.0f;
constexpr float GOALIE_CATCHES = -10000.0f;
// Values returned for a poor and for a free dribble.
constexpr float POOR_VALUE = -10000.0f;
constexpr float FREE_VALUE = 10000.0f;
// Below this stamina the agent may not run itself out on a dribble.
constexpr float LOW_STAMINA = 1400.0f;
// Stamina cost per cycle of running after the ball (a full dash).
constexpr float RUN_COST = -100.0f;

// The agent's catcher record of trial `sim`, or null when the agent does not get the ball.
const KickInterceptPlayer* bodyCatcher(const KickInterceptCalculate* sim, const Body& body)
{
    if (sim == nullptr)
        return nullptr;
    const unsigned int index = sim->getCheckedListNum(body);
    if (index == KickInterceptCalculate::NONE)
        return nullptr;
    return sim->getCheckedInterPlayer(index);
}

// Direction (degrees) from one point to another; no vector (and no length) is built.
float directionTo(const Point& from, const Point& to)
{
    return Degree::arcTan2(to.y - from.y, to.x - from.x);
}

} // namespace

SRPDribble::SRPDribble(const WorldModel* worldModel) : AdvancedAction(worldModel)
{
    // getNextBallPos divides by these coefficients, so they must be filled before the first
    // getValue.
    setAlpha();
}

SRPDribble::~SRPDribble() = default;

void SRPDribble::execute(Form&, const Library&)
{
    *logger.mainLog << "SRPDribble::execute" << std::endl;
    // The move leaves preparedCommand null, so a second execute without a new getValue hands over
    // nothing.
    command = std::move(preparedCommand);
    // Tells the following cycles' decisions that the agent has just dribbled this way.
    if (command)
        command->setCreator(AT_SRP_DRIBBLE);
}

unsigned int SRPDribble::candidatesNum() const
{
    // The cap keeps every loop inside the fixed-size tables, whatever number of trials the
    // calculator reports.
    return std::min(worldModel->getCurKickCalculate().getSimulatesNum(), MAX_CANDIDATES);
}

// Must run before the term methods, which read both tables without searching. The stored pointers
// are borrowed from the trials' own records and are looked up afresh in each getValue.
void SRPDribble::findOwnCatchers()
{
    const KickCalculate& kicks = worldModel->getCurKickCalculate();
    const Body& body = worldModel->getBody();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptCalculate* sim = kicks.getSimulate(i);
        // True when anyone at all catches the ball, not just the agent. A true entry also
        // guarantees a non-null trial, which later code relies on when it dereferences
        // getSimulate(i).
        reached[i] = sim != nullptr && sim->isValid() && sim->existFastestPlayer();
        ownCatchers[i] = bodyCatcher(sim, body);
    }
}

// Stricter than reading ownCatchers directly: a record found in an invalid trial is hidden here,
// whereas the field and speed terms still use it.
const KickInterceptPlayer* SRPDribble::caughtByBody(unsigned int i) const
{
    return reached[i] ? ownCatchers[i] : nullptr;
}

void SRPDribble::setAlpha()
{
    float alpha = 0.01f;
    alphas[0] = alpha;
    for (unsigned int k = 1; k < ALPHAS; ++k)
    {
        alpha += k < 6 ? 0.02f : 0.76f;
        alphas[k] = alpha;
    }
}

// Finds the table entry nearest to the agent's own coefficient, takes the entry before it and
// walks xStep along that curve. For an agent at (10, 20), q is 42.5 / 400 = 0.106, the nearest
// entry is 0.11 and c becomes 0.09. The curve then has x1 = 16.5 at y = 20, x2 = 26.5, and the
// result is about (26.5, 17.0).
Point SRPDribble::getNextBallPos(const Vector& position, float xStep) const
{
    const float x = position.getX();
    const float y = position.getY();
    // Close to the centre line the target is simply straight in front of the goal. This also keeps
    // y * y below from being zero.
    if (std::fabs(y) < 3.0f)
        return Point(52.0f, 0.0f);
    // The parabola x = 52.5 - c y^2 through the agent picks the coefficient.
    const float q = (52.5f - x) / (y * y);
    unsigned int nearest = 0;
    for (unsigned int k = 1; k < ALPHAS; ++k)
        if (std::fabs(alphas[k] - q) < std::fabs(alphas[nearest] - q))
            nearest = k;
    const float c = nearest == 0 ? alphas[0] : alphas[nearest - 1];
    const float x1 = 52.5f - c * y * y;
    float x2 = x1 + xStep;
    // Past the goal line the square root would get a negative argument, so the target is pulled
    // back to 2 m before the line.
    if (x2 > 52.5f)
        x2 = 50.5f;
    float y2 = std::sqrt((52.5f - x2) / c);
    // The root is never negative, so the agent's side of the pitch has to be restored.
    if (y < 0.0f)
        y2 = -y2;
    return Point(52.5f - c * y2 * y2, y2);
}

void SRPDribble::getNextStatusValue()
{
    const Body& body = worldModel->getBody();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptPlayer* own = caughtByBody(i);
        if (own == nullptr)
        {
            termValues[NEXT_STATUS][i] = NOT_CAUGHT;
            continue;
        }
        catchPoints[i] = own->getInterPoint();
        // Metres gained towards the opponents' goal; negative when the catch point lies behind the
        // agent.
        termValues[NEXT_STATUS][i] = own->getInterPoint().x - body.getPos().getX();
    }
}

// Scores the agent's lead in cycles over the quickest catcher outside its team, and records both
// arrival times. The stamina term and the penalties in getValue read those times, so this has to
// run before them.
void SRPDribble::getDangerActionValue()
{
    const KickCalculate& kicks = worldModel->getCurKickCalculate();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptCalculate* sim = kicks.getSimulate(i);
        const KickInterceptPlayer* own = caughtByBody(i);
        if (own == nullptr)
        {
            termValues[DANGER_ACTION][i] = NOT_CAUGHT;
            bodyInterTimes[i] = NOT_CAUGHT;
            oppInterTimes[i] = NOT_CAUGHT;
            continue;
        }
        const int ownTime = static_cast<int>(own->getInterTime());
        bodyInterTimes[i] = static_cast<float>(ownTime);
        // With no opponent among the catchers the lead is set to a modest 2 instead of a huge
        // number, so such a trial does not outweigh the other terms.
        if (sim->getOppCheckedPlayersNum() == 0)
        {
            termValues[DANGER_ACTION][i] = 2.0f;
            oppInterTimes[i] = 999.0f;
            continue;
        }
        // The quickest catcher who is not ours.
        const KickInterceptPlayer* opp = nullptr;
        for (unsigned int k = 0; k < sim->getCheckedPlayersNum(); ++k)
        {
            const KickInterceptPlayer* catcher = sim->getCheckedInterPlayer(k);
            if (catcher->getPlayer() == nullptr || catcher->getPlayer()->getTeamId() == TI_TMM)
                continue;
            if (opp == nullptr || catcher->getInterTime() < opp->getInterTime())
                opp = catcher;
        }
        const int oppTime = opp != nullptr ? static_cast<int>(opp->getInterTime()) : 999;
        // Being late costs 15 times as much as being early gains: 6 cycles against 8 gives 2, but
        // 6 against 4 gives -30.
        const int lead = oppTime - ownTime;
        termValues[DANGER_ACTION][i] =
            lead >= 0 ? static_cast<float>(lead) : 15.0f * static_cast<float>(lead);
        oppInterTimes[i] = static_cast<float>(oppTime);
    }
}

void SRPDribble::getSeeInformationValue()
{
    const Body& body = worldModel->getBody();
    const Point agent = body.getPos().asPoint();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptPlayer* own = caughtByBody(i);
        if (own == nullptr)
        {
            termValues[SEE_INFORMATION][i] = NOT_CAUGHT;
            continue;
        }
        const float u = directionTo(agent, own->getInterPoint());
        const float age = worldModel->getSeeDeltaCycle(u, 0.5f);
        // The penalty grows faster than the age: 3 cycles give about -6, while 4 give about -9.3,
        // which the cut-off below turns into -100.
        float value = -(age + 0.333f * age * age);
        // Normalising before taking the absolute value matters, because raw differences can wrap
        // past 180 degrees.
        const float off = std::fabs(Degree::normalizeAngle(body.getBodyDir() - u));
        if (off > 25.0f)
            value -= off / 50.0f;
        if (value < -8.0f)
            value = -100.0f;
        termValues[SEE_INFORMATION][i] = value;
    }
}

void SRPDribble::getPathValue()
{
    const Body& body = worldModel->getBody();
    const Point agent = body.getPos().asPoint();
    // From x = 42 on, forward means towards the centre of the goal instead of straight up the
    // pitch.
    const Point forward(51.0f, agent.x < 42.0f ? agent.y : 0.0f);
    const float forwardDir = directionTo(agent, forward);
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptPlayer* own = caughtByBody(i);
        if (own == nullptr)
        {
            termValues[PATH][i] = NOT_CAUGHT;
            continue;
        }
        catchPoints[i] = own->getInterPoint();
        const float off = Degree::normalizeAngle(directionTo(agent, catchPoints[i]) - forwardDir);
        // Ranges from 12 for straight ahead, through 6 at 90 degrees, to 0 for straight back. The
        // 10.2 limit in getValue therefore corresponds to 27 degrees off.
        termValues[PATH][i] = (180.0f - std::fabs(off)) / 15.0f;
    }
}

void SRPDribble::getDangerFieldValue()
{
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptPlayer* own = ownCatchers[i];
        if (own == nullptr)
        {
            termValues[DANGER_FIELD][i] = NOT_CAUGHT_FIELD;
            continue;
        }
        // Metres by which the catch point lies beyond the goal line or a side line.
        const Point& p = own->getInterPoint();
        // The limits are 50 and 31.5, so a point at (52, -33) scores -(2 + 1.5) = -3.5, which the
        // weight turns into -525.
        termValues[DANGER_FIELD][i] =
            -(std::max(0.0f, p.x - 50.0f) + std::max(0.0f, std::fabs(p.y) - 31.5f));
    }
}

void SRPDribble::getSpeedValue()
{
    const Body& body = worldModel->getBody();
    const Point agent = body.getPos().asPoint();
    const Point ballPos = worldModel->getBall().getPos().asPoint();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptPlayer* own = ownCatchers[i];
        if (own == nullptr)
        {
            termValues[SPEED][i] = NOT_CAUGHT_FIELD;
            continue;
        }
        const Point& p = own->getInterPoint();
        const float d = ballPos.getDistance(p);
        // Peaks at 8 m, where both branches give 4. Shorter kicks lose 1 per metre and longer ones
        // 6 per metre, so 10 m already gives -8.
        float value = d <= 8.0f ? d - 4.0f : 4.0f - 6.0f * (d - 8.0f);
        const float off =
            std::fabs(Degree::normalizeAngle(directionTo(agent, p) - body.getBodyDir()));
        if (off < 17.0f)
            value += 3.5f;
        else if (off > 32.0f)
            value -= 5.0f;
        termValues[SPEED][i] = value;
        if (i == 40)
        {
            LogStream& log = *logger.mainLog;
            log << "salam salam sad ta salam : distToSrpPoint : " << d << std::endl;
            log << "speedValue[40] : " << value << std::endl;
        }
    }
}

void SRPDribble::getBreakDefenseLineValue()
{
    const KickCalculate& kicks = worldModel->getCurKickCalculate();
    float line = worldModel->getOppLocalOffLine();
    // This value signals that no local line is available, so the general offside line is used
    // instead.
    if (line == -65535.0f)
        line = worldModel->getOppOffsideLine(true);
    const float ballX = worldModel->getBall().getPos().getX();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        if (!reached[i])
        {
            termValues[BREAK_DEFENSE_LINE][i] = NOT_CAUGHT;
            continue;
        }
        if (ballX == line)
        {
            termValues[BREAK_DEFENSE_LINE][i] = 5.9999f;
            continue;
        }
        // Uses the fastest catcher of the trial, who need not be the agent. The reached check
        // above makes this dereference valid.
        const float gain = kicks.getSimulate(i)->getFastestInterPlayer()->getInterPoint().x - line;
        termValues[BREAK_DEFENSE_LINE][i] = std::min(std::max(gain, 0.0f), 8.0f);
    }
}

void SRPDribble::getOppBallVectorValue()
{
    const KickCalculate& kicks = worldModel->getCurKickCalculate();
    const Body& body = worldModel->getBody();
    const Point agent = body.getPos().asPoint();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const KickInterceptCalculate* sim = kicks.getSimulate(i);
        const KickInterceptPlayer* own = caughtByBody(i);
        if (own == nullptr)
        {
            termValues[OPP_BALL_VECTOR][i] = NOT_CAUGHT;
            continue;
        }
        const KickInterceptPlayer* opp = sim->getFastestOppInterPlayer();
        if (!sim->existFastestOppPlayer() || opp == nullptr || opp->getPlayer() == nullptr)
        {
            termValues[OPP_BALL_VECTOR][i] = 1.0f;
            continue;
        }
        const Point& p = own->getInterPoint();
        const float angle = std::fabs(Degree::normalizeAngle(
            directionTo(agent, p) - directionTo(opp->getPlayer()->getPos().asPoint(), p)));
        // The cube keeps the sign and favours near-parallel approaches: 0 degrees gives 1, 60
        // degrees gives 0.125 and 180 degrees gives -1.
        const float c = Degree::cos(angle);
        termValues[OPP_BALL_VECTOR][i] = c * c * c;
    }
}

void SRPDribble::getQuantomicStaminaValue()
{
    const Body& body = worldModel->getBody();
    const unsigned int count = candidatesNum();
    for (unsigned int i = 0; i < count; ++i)
    {
        const float t = bodyInterTimes[i];
        // The time test rejects the negative marker of an uncaught trial. Otherwise recovery
        // counts for t cycles and dashes for t - 1: with stamina 1700, a gain of 40 and t = 5,
        // 1700 + 200 - 400 = 1500 passes.
        staminaFlags[i] = reached[i] && t >= 0.0f &&
                          body.getStamina() + body.getStaminaIncMax() * t + (t - 1.0f) * RUN_COST >=
                              LOW_STAMINA;
    }
}

float SRPDribble::getValue(const Library&)
{
    LogStream& log = *logger.mainLog;
    log << "SRPDribble::getValue" << std::endl;
    termWeights = {3.0f, 4.0f, 1.5f, 0.8f, 4.0f, 150.0f, 4.0f, 0.0f};

    const WorldModel& wm = *worldModel;
    const Body& body = wm.getBody();
    const Ball& ball = wm.getBall();
    const KickCalculate& kicks = wm.getCurKickCalculate();
    const unsigned int count = candidatesNum();

    // The order matters: the catcher tables come first, and the danger term precedes the stamina
    // term, which reads its arrival times.
    findOwnCatchers();
    getNextStatusValue();
    getDangerActionValue();
    getSeeInformationValue();
    getPathValue();
    getDangerFieldValue();
    getSpeedValue();
    getBreakDefenseLineValue();
    getOppBallVectorValue();
    getQuantomicStaminaValue();

    bestIndex = 0;
    float best = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
    {
        const float t = bodyInterTimes[i];
        const float danger = termValues[DANGER_ACTION][i];
        float rating = 0.0f;
        // Weights and tables share the Term order. A lead of 2, a gain of 8 m, a path of 12 and a
        // speed term of 7.5, with the rest at zero, give 6 + 32 + 9.6 + 30 = 77.6.
        for (unsigned int k = 0; k < TERMS; ++k)
            rating += termValues[k][i] * termWeights[k];
        if (!staminaFlags[i])
            rating += FORBIDDEN;
        // The cubic penalty is mild at first and then steep: 13 cycles cost 27, 20 cycles cost
        // 1000.
        if (t > 10.0f)
            rating -= (t - 10.0f) * (t - 10.0f) * (t - 10.0f);
        // An even race that takes long, or a ball the agent only gets next cycle.
        if (t > 6.0f && danger == 0.0f)
            rating += FORBIDDEN;
        if (t == 1.0f)
            rating += FORBIDDEN;
        const KickInterceptCalculate* sim = kicks.getSimulate(i);
        if (reached[i] && sim->existFastestOppPlayer() && sim->getFastestOppInterPlayer() != nullptr)
        {
            const Player* opp = sim->getFastestOppInterPlayer()->getPlayer();
            // Here danger is the unweighted term, so dividing it by the weight of 3 makes the test
            // hold for leads of up to 3 cycles.
            if (opp != nullptr && opp->isGoalie() && danger / termWeights[DANGER_ACTION] <= 1.0f)
                rating += GOALIE_CATCHES;
        }
        if (danger <= 0.0f)
            rating -= 35.0f;
        ratings[i] = rating;
        // The first candidate is taken unconditionally, so a winner exists even when all ratings
        // are negative. On a tie the lower index stays.
        if (i == 0 || rating > best)
        {
            best = rating;
            bestIndex = static_cast<int>(i);
        }
    }

    log << "bestSarePaWeight : " << best << std::endl;
    log << "bestSarePaCounter : " << bestIndex << std::endl;
    log << "worldModel->getCurKickCalculate().getSimulatesNum() : " << kicks.getSimulatesNum()
        << std::endl;

    preparedCommand.reset();
    // The reset above has already dropped any earlier kick, so an execute after this return hands
    // over nothing.
    if (count == 0)
        return POOR_VALUE;
    const unsigned int b = static_cast<unsigned int>(bestIndex);

    const Point aim = getNextBallPos(body.getPos(), 10.0f);
    const KickInterceptCalculate* bestSim = kicks.getSimulate(b);
    if (bestSim != nullptr && bestSim->isValid())
    {
        float speed = 0.9f;
        // A fresh agent kicks harder, but less so when opponent 0, whom Shoot treats as the
        // keeper, is within 18 m.
        if (body.getStamina() > 3000.0f)
            speed = wm.getFullPlayer(TI_OPP, 0).getDistance(body) < 18.0f ? 0.95f : 1.1f;
        KickToPointVelocity kick(AT_DRIBBLE, aim, speed, ball, body, 0.0f);
        // Takes ownership of the command. It is prepared before the checks below, so a kick can be
        // waiting even when the returned value is poor.
        preparedCommand.reset(kick.getCommand());
    }

    const float ballX = ball.getPos().getX();
    const float ballY = ball.getPos().getY();
    float rating = best;
    if (ballX > 46.0f)
        rating -= 10009.0f;
    // The table holds 0 to 8, or the negative marker. The branches below treat anything not above
    // 0 as not breaking the line, and the last one replaces the whole rating instead of lowering
    // it.
    const float breakLine = termValues[BREAK_DEFENSE_LINE][b];
    const unsigned int post = body.getPostNum();
    // Deep in our half only the wingers may dribble without breaking the line.
    if (breakLine > 0.0f || ballX > 25.0f)
        rating += 2.0f * breakLine;
    else if ((post == 6 && ballY > 15.0f) || (post == 7 && ballY < -15.0f))
        rating += 2.0f * breakLine;
    else
        rating = -9090.0f;
    const float path = termValues[PATH][b];
    // Falling below the limit costs a fixed 35 plus 20 per point, so a path of 9 loses 24 + 35 =
    // 59.
    if (path < 10.2f)
        rating -= 20.0f * (10.2f - path) + 35.0f;
    // An opponent time of 1 with a zero lead means that both sides reach the ball in the first
    // cycle.
    if (oppInterTimes[b] == 1.0f && termValues[DANGER_ACTION][b] == 0.0f)
    {
        log << "the target point of best sarepa counter was in opp kickable" << std::endl;
        rating -= 10000.0f;
    }

    float value = rating;
    // After this step a value is either the poor one or at least 15, so the positive test below
    // admits just the accepted dribbles.
    if (value < 15.0f)
        value = POOR_VALUE;
    if (value > 0.0f)
    {
        const Vector& pos = body.getPos();
        // The box reaches 4 m behind the agent, 15 m ahead and 10 m to each side. A single
        // opponent inside it keeps the plain rating.
        const Rect box(VecPosition(pos.getX() - 4.0f, pos.getY() - 10.0f),
                       VecPosition(pos.getX() + 15.0f, pos.getY() + 10.0f));
        bool blocked = false;
        for (unsigned int i = 0; i < WorldModel::TEAM_SIZE && !blocked; ++i)
            blocked = box.isInside(VecPosition(wm.getFullPlayer(TI_OPP, i).getPos()));
        if (!blocked)
            value = FREE_VALUE;
    }
    return value;
}
