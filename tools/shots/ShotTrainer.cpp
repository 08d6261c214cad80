#include "tools/shots/ShotTrainer.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "foundation/SExpression.h"
#include "protocol/ByeCommand.h"
#include "protocol/ChangePlayModeCommand.h"
#include "protocol/Connection.h"
#include "protocol/EarCommand.h"
#include "protocol/EyeCommand.h"
#include "protocol/MoveBallCommand.h"
#include "protocol/RecoverCommand.h"
#include "protocol/TrainerInitCommand.h"
#include "protocol/WireText.h"

namespace
{

constexpr double PI = 3.14159265358979323846;

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A goal ("goal_l_N" / "goal_r_N", or without the count) or the ball out of play ("goal_kick_",
// "corner_kick_", "kick_in_"): calls after which a match goes on far from a free kick near our
// goal.
bool isRestartCall(std::string_view mode)
{
    return mode == "goal_l" || mode == "goal_r" || startsWith(mode, "goal_l_") || startsWith(mode, "goal_r_") ||
           startsWith(mode, "goal_kick_") || startsWith(mode, "corner_kick_") || startsWith(mode, "kick_in_");
}

} // namespace

ShotTrainer::ShotTrainer(Connection& connection, std::vector<Shot> shots, Settings settings, std::ostream& record)
    : connection(connection), shots(std::move(shots)), settings(std::move(settings)), record(record)
{
}

double ShotTrainer::bisectorY(double ballX, double ballY)
{
    // The bisector of the angle at the ball between the two posts, crossed with x = BISECTOR_X.
    const double toUpper = std::atan2(ShotList::POST_Y - ballY, ShotList::GOAL_LINE_X - ballX);
    const double toLower = std::atan2(-ShotList::POST_Y - ballY, ShotList::GOAL_LINE_X - ballX);
    double half = (toLower - toUpper) / 2.0;
    if (half > PI / 2.0)
        half -= PI;
    else if (half < -PI / 2.0)
        half += PI;
    const double mid = toUpper + half;
    const double dx = BISECTOR_X - ballX;
    double y = ballY;
    if (std::fabs(std::cos(mid)) > 1e-6)
        y = ballY + dx * std::tan(mid);
    return std::fmax(-BISECTOR_MAX_Y, std::fmin(BISECTOR_MAX_Y, y));
}

void ShotTrainer::send(const std::string& text)
{
    connection.send(text);
}

void ShotTrainer::moveKeeper(double x, double y, double body)
{
    // Two decimals: the player command's own form keeps two significant digits only.
    std::string move = "(move (player " + settings.team + " 1) ";
    WireText::appendFixed(move, static_cast<float>(x));
    move += ' ';
    WireText::appendFixed(move, static_cast<float>(y));
    move += ' ';
    WireText::appendFixed(move, static_cast<float>(body));
    move += " 0 0)";
    send(move);
}

void ShotTrainer::start()
{
    send(TrainerInitCommand(AT_ADVANCED_COACH, "13.1").toString());
}

void ShotTrainer::onMessage(std::string_view text)
{
    if (startsWith(text, "(see_global "))
    {
        std::string_view rest = text.substr(12);
        int value = 0;
        std::size_t i = 0;
        while (i < rest.size() && i < 9 && rest[i] >= '0' && rest[i] <= '9')
            value = value * 10 + (rest[i++] - '0');
        if (i > 0)
            cycle = value;
        onStep();
        return;
    }
    if (startsWith(text, "(error"))
    {
        ++errors;
        std::cerr << "shot_trainer: server replied " << text.substr(0, 200) << "\n";
        return;
    }
    if (phase == Phase::Connecting && startsWith(text, "(init ok"))
    {
        send(EyeCommand(AT_ADVANCED_COACH, true).toString());
        send(EarCommand(AT_ADVANCED_COACH, true).toString());
        phase = Phase::Settling;
        steps = 0;
        return;
    }
    // The trainer hears the referee as "(hear referee CYCLE MODE)".
    if (phase == Phase::Flight && startsWith(text, "(hear referee "))
    {
        const std::unique_ptr<SExpression> hear = SExpression::parse(text);
        const SExpAtomic* mode = hear ? hear->atomAt(3) : nullptr;
        if (mode == nullptr)
            return;
        const std::string_view name = mode->asString();
        if (sinceCall < 0 && name != "play_on")
            sinceCall = 0;
        if (isRestartCall(name))
            restartInFlight = true;
    }
}

void ShotTrainer::onStep()
{
    switch (phase)
    {
    case Phase::Connecting:
    case Phase::Done:
        return;
    case Phase::Settling:
        if (shots.empty())
            phase = Phase::Done;
        else if (++steps >= settings.settleSteps)
            layBall();
        return;
    case Phase::Still:
        if (++steps >= settings.stillSteps)
            shoot();
        return;
    case Phase::Flight:
        ++steps;
        if (sinceCall >= 0)
            ++sinceCall;
        if (steps < settings.flightSteps && sinceCall < settings.afterCallSteps)
            return;
        record << "end " << current + 1 << " cycle " << cycle << (sinceCall >= 0 ? " called" : " timed_out") << "\n";
        if (++current < shots.size())
        {
            layBall();
            return;
        }
        send(ByeCommand(AT_ADVANCED_COACH).toString());
        record.flush();
        phase = Phase::Done;
        return;
    }
}

void ShotTrainer::layBall()
{
    const Shot& shot = shots[current];
    // The ball first, then the free kick: the server clears the circle round the ball as the
    // free kick begins, and that circle must be the shot's spot, not where the last shot left
    // the ball (at the keeper's feet after a catch, which pushed the keeper 9.15 m off).
    send(MoveBallCommand(AT_ADVANCED_COACH, static_cast<float>(shot.x), static_cast<float>(shot.y), 0.0f, 0.0f, 0.0f)
             .toString());
    send(ChangePlayModeCommand(AT_ADVANCED_COACH, "free_kick_r").toString());
    // After a goal the kick-off sequence has left the keeper at its kick-off place, after a
    // ball out of play the keeper may have gone to take the goal kick: maybe across the next
    // ball's circle. In a match a kick-off or a restart, never a free kick near our goal,
    // follows those, so the keeper starts that shot where it started the first.
    if (settings.placeKeeper && (current == 0 || restartInFlight))
        moveKeeper(KEEPER_START_X, KEEPER_START_Y, 0.0);
    restartInFlight = false;
    send(RecoverCommand(AT_ADVANCED_COACH).toString());
    phase = Phase::Still;
    steps = 0;
}

void ShotTrainer::shoot()
{
    const Shot& shot = shots[current];
    if (settings.bisector)
    {
        const double y = bisectorY(shot.x, shot.y);
        moveKeeper(BISECTOR_X, y, std::atan2(shot.y - y, shot.x - BISECTOR_X) * 180.0 / PI);
    }
    send(MoveBallCommand(AT_ADVANCED_COACH, static_cast<float>(shot.x), static_cast<float>(shot.y), 0.0f,
                         static_cast<float>(shot.vx), static_cast<float>(shot.vy))
             .toString());
    send(ChangePlayModeCommand(AT_ADVANCED_COACH, "play_on").toString());
    record << "shot " << current + 1 << " line " << shot.line << " cycle " << cycle << "\n";
    record.flush();
    phase = Phase::Flight;
    steps = 0;
    sinceCall = -1;
}
