/*
 * Keeps a log's shows as a list of steps holding the ball and the left side's player 1, with an
 * index from cycle to step. Catch parameters and stretches are gathered in the same pass. The
 * remaining functions look up a step or a stretch and interpret the bits of a player's state.
 */
#include "tools/shots/ShotGameLog.h"

#include <memory>
#include <string_view>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

void ShotGameLog::read(std::istream& in)
{
    BoundedLineReader reader(in);
    std::string_view text;
    while (reader.next(text))
    {
        // rfind() with position 0 can match just at the start, so this is a prefix test that does
        // not search the rest of the line.
        const bool isShow = text.rfind("(show ", 0) == 0;
        const bool isServer = text.rfind("(server_param ", 0) == 0;
        const bool isType = text.rfind("(player_type ", 0) == 0;
        if (!isShow && !isServer && !isType)
            continue;
        const std::unique_ptr<SExpression> line = SExpression::parse(text);
        if (!line)
            continue;
        if (isServer)
        {
            rule.readServerParam(*line);
            continue;
        }
        if (isType)
        {
            if (const std::optional<std::pair<int, double>> stretch = CatchRule::readStretch(*line))
                stretches[stretch->first] = stretch->second;
            continue;
        }
        const std::optional<int> cycle = line->intAt(1);
        if (!cycle)
            continue;
        Step step;
        step.cycle = *cycle;
        bool ball = false;
        for (int i = 2; i < line->size(); ++i)
        {
            const SExpression* object = line->listAt(static_cast<unsigned int>(i));
            const SExpression* id = object ? object->listAt(0) : nullptr;
            // An unreadable object is skipped and the rest of the show still counts; what a step
            // cannot do without is the ball.
            if (id == nullptr)
                continue;
            // Ball: ((b) X Y VX VY); player: ((SIDE N) TYPE STATE X Y VX VY BODY NECK ...).
            if (id->isAtomAt(0, "b"))
            {
                const std::optional<float> x = object->floatAt(1);
                const std::optional<float> y = object->floatAt(2);
                if (x && y)
                {
                    step.ballX = *x;
                    step.ballY = *y;
                    ball = true;
                }
                continue;
            }
            // The keeper is taken by side and number, left and 1, without looking at the
            // goalkeeper bit.
            if (!id->isAtomAt(0, "l") || id->intAt(1) != 1)
                continue;
            const std::optional<int> type = object->intAt(1);
            const std::optional<int> state = object->intAt(2);
            const std::optional<float> x = object->floatAt(3);
            const std::optional<float> y = object->floatAt(4);
            const std::optional<float> body = object->floatAt(7);
            // State 0: the player is not in the game.
            if (type && state && x && y && body && *state != 0)
            {
                step.keeper = true;
                step.type = *type;
                step.state = static_cast<unsigned int>(*state);
                step.x = *x;
                step.y = *y;
                step.body = *body;
            }
        }
        if (!ball)
            continue;
        // This comes before the push so that the size is the position the new step will get.
        // emplace() keeps an existing entry, so for a repeated cycle the first show stays the
        // indexed one: with cycle 300 at positions 7 and 8, step(300) gives 7.
        byCycle.emplace(step.cycle, allSteps.size());
        allSteps.push_back(step);
    }
}

// A command that was sent but also has its fault bit set does not count as carried out.
bool ShotGameLog::carriedOut(unsigned int state, unsigned int command, unsigned int fault)
{
    return (state & command) != 0 && (state & fault) == 0;
}

// Collisions count as touches here, and so does a tackle in each state that shows its bits,
// because a single state is looked at without the one before it.
bool ShotGameLog::touchedBall(unsigned int state)
{
    return carriedOut(state, KICK, KICK_FAULT) || carriedOut(state, CATCH, CATCH_FAULT)
           || carriedOut(state, TACKLE, TACKLE_FAULT)
           || (state & (BALL_TO_PLAYER | PLAYER_TO_BALL | BALL_COLLIDE)) != 0;
}

// Factor 1 leaves the catch box unstretched for a type the log gave no stretch for.
double ShotGameLog::stretch(int type) const
{
    const auto found = stretches.find(type);
    return found == stretches.end() ? 1.0 : found->second;
}

// Null when no step was kept for the cycle. The pointer refers into allSteps and is no copy.
const ShotGameLog::Step* ShotGameLog::step(int cycle) const
{
    const auto found = byCycle.find(cycle);
    return found == byCycle.end() ? nullptr : &allSteps[found->second];
}
