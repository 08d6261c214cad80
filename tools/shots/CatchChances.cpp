/*
 * Streams a game log once, turning its lines into running state: parameters, play mode and team
 * names are kept as they stand, and a readable show goes to apply(). There the catches and touches
 * that led to the show are settled before its ball position is judged, so the ban and the last
 * touch are current when a chance cycle is recorded. After the last line, groupChances() joins the
 * recorded cycles into runs and compares them with the cycles of the catches sent. print() then
 * writes one side's totals and its let-pass runs.
 */
#include "tools/shots/CatchChances.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "foundation/SExpression.h"
#include "foundation/TextConversion.h"
#include "tools/common/BoundedLineReader.h"
#include "tools/shots/ShotGameLog.h"

namespace
{

// Half the field's length: the goal lines' x, metres.
constexpr double GOAL_LINE_X = 52.5;
// Enough of a team's name for the report.
constexpr std::size_t NAME_SHOWN = 40;

// substr() clamps the length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<CatchChances> CatchChances::read(std::istream& in, std::string& error)
{
    CatchChances chances;
    bool anyShow = false;
    BoundedLineReader reader(in);
    std::string_view text;
    while (reader.next(text))
    {
        // These tests come before parsing, so lines of other kinds cost no parse. The space at the
        // end of the prefix keeps out longer words that merely begin the same way.
        const bool isShow = startsWith(text, "(show ");
        const bool isMode = startsWith(text, "(playmode ");
        const bool isTeam = startsWith(text, "(team ");
        const bool isParameters = startsWith(text, "(server_param ") || startsWith(text, "(player_type ");
        if (!isShow && !isMode && !isTeam && !isParameters)
            continue;
        const std::unique_ptr<SExpression> line = SExpression::parse(text);
        if (!line)
            continue;
        if (isParameters)
            chances.readParameters(*line);
        else if (isMode)
            chances.readPlayMode(*line);
        else if (isTeam)
        {
            const SExpAtomic* left = line->atomAt(2);
            const SExpAtomic* right = line->atomAt(3);
            // The first line that gives a left name settles both names; later team lines are then
            // ignored.
            if (left != nullptr && right != nullptr && chances.teams[0].empty())
                chances.teams = {std::string(left->asString()), std::string(right->asString())};
        }
        else if (const std::optional<Show> show = readShow(*line))
        {
            // An equal cycle passes, since stopped play repeats one. Dropping the ones that go
            // back keeps moments and catchCycles in ascending order, which groupChances() relies
            // on.
            if (chances.previous && show->cycle < chances.previous->cycle)
                continue;
            chances.apply(*show);
            anyShow = true;
        }
    }
    if (!anyShow)
    {
        error = "no readable show line \"(show ...)\" in the game log";
        return std::nullopt;
    }
    // Grouping waits for the end of the log because a run's verdict depends on the cycle after its
    // last one, which is not known while the run is being read.
    for (SideState& side : chances.sides)
        groupChances(side);
    return chances;
}

// Values take effect from the next show on: judgeCycle() tests the box at once with whatever has
// been read so far, and moments already recorded are not judged again. A parameter the line lacks
// keeps its earlier value.
void CatchChances::readParameters(const SExpression& line)
{
    if (line.isAtomAt(0, "player_type"))
    {
        if (const std::optional<std::pair<int, double>> stretch = CatchRule::readStretch(line))
            stretches[stretch->first] = stretch->second;
        return;
    }
    rule.readServerParam(line);
    if (const std::optional<double> length = CatchRule::parameter(line, "penalty_area_length"))
        penaltyAreaLength = *length;
    if (const std::optional<double> width = CatchRule::parameter(line, "penalty_area_width"))
        penaltyAreaWidth = *width;
}

void CatchChances::readPlayMode(const SExpression& line)
{
    const SExpAtomic* mode = line.atomAt(2);
    // A mode line repeating the current mode is no change. Without this test, two
    // goalie_catch_ball_l lines in a row would count as two catches.
    if (mode == nullptr || !line.intAt(1) || mode->asString() == playMode)
        return;
    playMode = std::string(mode->asString());
    playOn = playMode == "play_on";
    if (playMode == "goalie_catch_ball_l")
        ++sides[0].report.goalieCatchBall;
    else if (playMode == "goalie_catch_ball_r")
        ++sides[1].report.goalieCatchBall;
    else if (playMode == "back_pass_l")
        ++sides[0].report.backPass;
    else if (playMode == "back_pass_r")
        ++sides[1].report.backPass;
}

// One unreadable object rejects the whole show. A partly filled one would pass off a listed player
// as absent, since a player who was not filled in keeps state 0.
std::optional<CatchChances::Show> CatchChances::readShow(const SExpression& line)
{
    const std::optional<int> cycle = line.intAt(1);
    if (!cycle || *cycle < 0)
        return std::nullopt;
    Show show;
    show.cycle = *cycle;
    bool ball = false;
    // Elements 0 and 1 are the word show and the cycle; the objects start at 2.
    for (int i = 2; i < line.size(); ++i)
    {
        const SExpression* object = line.listAt(static_cast<unsigned int>(i));
        const SExpression* id = object ? object->listAt(0) : nullptr;
        if (id == nullptr)
            return std::nullopt;
        // Ball: ((b) X Y VX VY); player: ((SIDE N) TYPE STATE X Y VX VY BODY NECK ...).
        if (id->isAtomAt(0, "b"))
        {
            const std::optional<float> x = object->floatAt(1);
            const std::optional<float> y = object->floatAt(2);
            if (!x || !y)
                return std::nullopt;
            show.ballX = *x;
            show.ballY = *y;
            ball = true;
            continue;
        }
        const bool left = id->isAtomAt(0, "l");
        const std::optional<int> unum = id->intAt(1);
        const std::optional<int> type = object->intAt(1);
        const std::optional<int> state = object->intAt(2);
        const std::optional<float> x = object->floatAt(3);
        const std::optional<float> y = object->floatAt(4);
        const std::optional<float> body = object->floatAt(7);
        // The number is checked here because it indexes the team array below. A negative state is
        // refused since the cast to unsigned would turn it into set bits: -1 would set them all,
        // the goalkeeper and catch bits included.
        if ((!left && !id->isAtomAt(0, "r")) || !unum || *unum < 1 || *unum > MAX_UNUM || !type || !state
            || *state < 0 || !x || !y || !body)
            return std::nullopt;
        show.players[left ? 0 : 1][static_cast<std::size_t>(*unum)] =
            Player{*type, static_cast<unsigned int>(*state), *x, *y, *body};
    }
    if (!ball)
        return std::nullopt;
    return show;
}

// Element 0 is never filled, so its state 0 passes it over. If several players carry the
// goalkeeper bit, the lowest number wins. The pointer refers into the given team and lasts no
// longer than that show.
const CatchChances::Player* CatchChances::keeperOf(const Team& team)
{
    for (const Player& player : team)
        if (player.state != 0 && (player.state & ShotGameLog::GOALIE) != 0)
            return &player;
    return nullptr;
}

void CatchChances::apply(const Show& show)
{
    // After a call that stops the clock several shows share a cycle; its first show is the
    // state in which the commands of that cycle were carried out.
    const bool firstOfCycle = !previous || show.cycle != previous->cycle;
    // The order matters. noteCatch() and updateLastTouch() need the earlier show in previous, and
    // judgeCycle() needs the ban and touch they leave behind. A catch seen in show 101 after show
    // 100 is dated 100; with a ban of 5 cycles, 101 to 104 are then no chances and 105 may be one
    // again.
    noteCatch(Side::Left, show);
    noteCatch(Side::Right, show);
    updateLastTouch(show);
    if (firstOfCycle)
    {
        judgeCycle(Side::Left, show);
        judgeCycle(Side::Right, show);
    }
    previous = show;
    previousPlayOn = playOn;
}

// Catches enter catchCycles even when play was stopped, so a catch just after a run still answers
// it. The counters and the ban take only those sent while play was on.
void CatchChances::noteCatch(Side side, const Show& show)
{
    const Player* keeper = keeperOf(show.players[index(side)]);
    // A show's catch bit is the command sent in the cycle of the show before.
    if (keeper == nullptr || (keeper->state & ShotGameLog::CATCH) == 0 || !previous)
        return;
    SideState& state = sides[index(side)];
    const int cycle = previous->cycle;
    state.catchCycles.push_back(cycle);
    // The mode at the earlier show is the one that applied when the command was sent; playOn may
    // already reflect what the catch led to.
    if (!previousPlayOn)
        return;
    ++state.report.catchesSent;
    // The server turns a held catch's goalie_catch_ball into the keeper's free kick within
    // the same step, so the log shows the free kick alone (a back pass stays in the log).
    if (ShotGameLog::carriedOut(keeper->state, ShotGameLog::CATCH, ShotGameLog::CATCH_FAULT)
        && playMode == (side == Side::Left ? "free_kick_l" : "free_kick_r"))
        ++state.report.goalieCatchBall;
    // Only a catch outside the ban starts one; those the ban refused leave it as it was.
    if (!state.banStart || cycle - *state.banStart >= rule.banCycles)
        state.banStart = cycle;
}

// With play on and no touch in this step, lastTouch stays as it was, so a pass remains the
// passer's touch while the ball rolls.
void CatchChances::updateLastTouch(const Show& show)
{
    // Every restart is taken with a kick, which then counts as the first touch.
    if (!playOn)
    {
        lastTouch = Touch::None;
        return;
    }
    bool touched[2] = {false, false};
    for (int team = 0; team < 2; ++team)
        for (int unum = 1; unum <= MAX_UNUM; ++unum)
        {
            const unsigned int state = show.players[team][unum].state;
            // Without an earlier show there are no old bits, so a tackle in the first show counts
            // as new.
            const unsigned int before = previous ? previous->players[team][unum].state : 0;
            // A tackle's bits stay while the tackler is frozen after it: only the first
            // show of them is a touch. Collisions are no touch for the referee.
            if (ShotGameLog::carriedOut(state, ShotGameLog::KICK, ShotGameLog::KICK_FAULT)
                || (ShotGameLog::carriedOut(state, ShotGameLog::TACKLE, ShotGameLog::TACKLE_FAULT) && (before & ShotGameLog::TACKLE) == 0))
                touched[team] = true;
        }
    // Both describes a single step. A later step in which one side alone touches the ball replaces
    // it.
    if (touched[0] && touched[1])
        lastTouch = Touch::Both;
    else if (touched[0])
        lastTouch = Touch::Left;
    else if (touched[1])
        lastTouch = Touch::Right;
}

// Records a moment for a cycle that meets all conditions, whether or not the catch box can reach
// the ball; that answer is stored beside it as inBox. Touch::Both counts for either side, so one
// cycle can be judged for both keepers.
void CatchChances::judgeCycle(Side side, const Show& show)
{
    const Player* keeper = keeperOf(show.players[index(side)]);
    const Touch them = side == Side::Left ? Touch::Right : Touch::Left;
    if (!playOn || keeper == nullptr || (lastTouch != them && lastTouch != Touch::Both))
        return;
    // How far the ball lies in front of the side's own goal line, metres.
    const double depth = side == Side::Left ? show.ballX + GOAL_LINE_X : GOAL_LINE_X - show.ballX;
    // With the default area the depth may reach 16.5 - 0.5 = 16 and the ball may lie up to 40.32 /
    // 2 - 0.5 = 19.66 to either side. A ball behind the goal line has a negative depth and is
    // refused. Written as a negated condition, the test also refuses a NaN.
    if (!(depth > 0.0 && depth <= penaltyAreaLength - AREA_MARGIN
          && std::fabs(show.ballY) <= penaltyAreaWidth / 2.0 - AREA_MARGIN))
        return;
    const double dx = show.ballX - keeper->x;
    const double dy = show.ballY - keeper->y;
    const double distance = std::hypot(dx, dy);
    SideState& state = sides[index(side)];
    if (!(distance <= NEAR_KEEPER) || (state.banStart && show.cycle - *state.banStart < rule.banCycles))
        return;
    state.moments.push_back(
        Moment{show.cycle, lastTouch == Touch::Both, distance, rule.reachable(keeper->body, dx, dy, stretch(keeper->type))});
}

// Moments arrive in strictly rising cycles, as a cycle is judged once per side. Cycles 200, 201
// and 203 give two runs, 200-201 and 203-203.
void CatchChances::groupChances(SideState& side)
{
    std::vector<Chance>& chances = side.report.chances;
    for (const Moment& moment : side.moments)
    {
        // The sum is made in long long because adding 1 to the largest int would overflow.
        if (!chances.empty() && static_cast<long long>(moment.cycle) == static_cast<long long>(chances.back().last) + 1)
        {
            Chance& run = chances.back();
            run.last = moment.cycle;
            run.distance = std::min(run.distance, moment.distance);
            run.inBox = run.inBox || moment.inBox;
            continue;
        }
        // bothTouched is fixed here by the run's first moment; the merge above leaves it alone.
        chances.push_back(Chance{moment.cycle, moment.cycle, moment.bothTouched, moment.distance, moment.inBox, false});
    }
    for (Chance& run : chances)
    {
        // The cycles hold catches in the order of the log, which never goes back a cycle.
        const auto found = std::lower_bound(side.catchCycles.begin(), side.catchCycles.end(), run.first);
        // The first catch at or after the start decides. For the run 200-201 a catch at 202 still
        // answers it, while one at 203 leaves it let pass.
        run.letPass = found == side.catchCycles.end() || static_cast<long long>(*found) > static_cast<long long>(run.last) + 1;
    }
}

// A type with no stretch read gets factor 1, which leaves the box at its plain length.
double CatchChances::stretch(int type) const
{
    const auto found = stretches.find(type);
    return found == stretches.end() ? 1.0 : found->second;
}

void CatchChances::print(std::ostream& out, Side side) const
{
    const SideReport& sideReport = report(side);
    // Both counts cover let-pass runs alone, so the box figure is a part of the let-pass figure,
    // not of all chances.
    int letPass = 0;
    int inBox = 0;
    for (const Chance& chance : sideReport.chances)
        if (chance.letPass)
        {
            ++letPass;
            inBox += chance.inBox ? 1 : 0;
        }
    out << (side == Side::Left ? "left" : "right");
    if (!team(side).empty())
        out << " (" << TextConversion::toPrintable(team(side), NAME_SHOWN) << ")";
    out << ": chances " << sideReport.chances.size() << ", let pass " << letPass << " (in the box " << inBox
        << "), catches sent " << sideReport.catchesSent << ", goalie_catch_ball " << sideReport.goalieCatchBall
        << ", back_pass " << sideReport.backPass << "\n";
    for (const Chance& chance : sideReport.chances)
    {
        if (!chance.letPass)
            continue;
        // Formatting in a buffer leaves the caller's stream precision untouched. Distances here
        // are at most NEAR_KEEPER, so the text is short, such as 1.20.
        char distance[32];
        std::snprintf(distance, sizeof distance, "%.2f", chance.distance);
        out << "  let pass at " << chance.first << "-" << chance.last << ": last touch "
            << (chance.bothTouched ? "both" : "them") << ", ball " << distance << " m off the keeper, in the box "
            << (chance.inBox ? "yes" : "no") << "\n";
    }
}
