/*
 * Turns the logs of one shot test run into a result per shot and prints them. Loading hands the
 * two logs to the reader, which takes in the whole game log first, then walks the text log once,
 * matching the trainer's ball moves to the shot list in order and noting referee calls and catch
 * commands. Catches are judged and outcomes settled only after that walk, since both need the
 * cycles it collected. Printing works from the stored results; with a baseline it pairs shots by
 * index, so the caller must check beforehand that both runs used the same shots.
 */
#include "tools/shots/ShotTestReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"
#include "tools/common/TextLogEnd.h"
#include "tools/common/TextLogLine.h"

namespace
{

// Converts the radians of atan2 to the degrees in which the logs give body angles.
constexpr double DEGREES = 180.0 / 3.14159265358979323846;
// Where the server stops a player running behind its goal: the field's end is 5 m beyond
// the goal line, and the keeper's x is reported as at most 57.5 there.
constexpr double FIELD_END_X = -57.0;

// The trainer's "(move (ball) X Y DIR VX VY)"; false for any other command.
bool ballMove(std::string_view command, double& x, double& y, double& vx, double& vy)
{
    // With position 0, rfind can match only at the start, so this is a prefix test. It spares the
    // parser all the other commands in the log.
    if (command.rfind("(move (ball) ", 0) != 0)
        return false;
    const std::unique_ptr<SExpression> move = SExpression::parse(command);
    // The positions count from 0: the word move, the (ball) list, X, Y, the direction, VX, VY.
    // Position 4, the direction, is passed over because the velocity already holds it for a moving
    // ball.
    const std::optional<float> values[4] = {move ? move->floatAt(2) : std::nullopt,
                                            move ? move->floatAt(3) : std::nullopt,
                                            move ? move->floatAt(5) : std::nullopt,
                                            move ? move->floatAt(6) : std::nullopt};
    for (const std::optional<float>& value : values)
        if (!value)
            return false;
    x = *values[0];
    y = *values[1];
    vx = *values[2];
    vy = *values[3];
    return true;
}

// The trainer's "(move (player TEAM 1) X Y BODY ...)" of the keeper; false for any other
// command.
bool keeperMove(std::string_view command, double& x, double& y, double& body)
{
    if (command.rfind("(move (player ", 0) != 0)
        return false;
    const std::unique_ptr<SExpression> move = SExpression::parse(command);
    const SExpression* player = move ? move->listAt(1) : nullptr;
    const std::optional<float> values[3] = {move ? move->floatAt(2) : std::nullopt,
                                            move ? move->floatAt(3) : std::nullopt,
                                            move ? move->floatAt(4) : std::nullopt};
    if (player == nullptr || player->intAt(2) != 1 || !values[0] || !values[1] || !values[2])
        return false;
    // Written only once every value was read. The caller keeps these variables from one log line
    // to the next, so a command that fails here must leave the last placing as it was.
    x = *values[0];
    y = *values[1];
    body = *values[2];
    return true;
}

int bandOf(double distance)
{
    // N edges make N - 1 bands. The value after the last band, returned when no band fits, serves
    // as the index of the row "other", so arrays indexed by this result need bands + 1 entries.
    constexpr int bands = static_cast<int>(std::size(ShotTestReport::BAND_EDGES)) - 1;
    // The lower edge belongs to the band and the upper one does not, so a distance exactly on a
    // shared edge counts once, in the farther band.
    for (int i = 0; i < bands; ++i)
        if (distance >= ShotTestReport::BAND_EDGES[i] && distance < ShotTestReport::BAND_EDGES[i + 1])
            return i;
    return bands;
}

std::string percent(int part, int whole)
{
    // Avoids a division by zero when nothing was counted; otherwise 7 of 9 gives "78 %".
    if (whole == 0)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100.0 * part / whole);
    return text;
}

} // namespace

const char* ShotTestReport::name(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::Goal:
        return "goal";
    case Outcome::Catch:
        return "catch";
    case Outcome::Deflection:
        return "deflection";
    case Outcome::Wide:
        return "wide";
    case Outcome::Short:
        return "short";
    }
    // Reached only by a value that is none of the listed outcomes. With no default case in the
    // switch, a compiler can warn when a new outcome is left out.
    return "?";
}

double ShotTestReport::facingBall(double x, double y, double body, double ballX, double ballY)
{
    // The body angle minus the bearing from keeper to ball. fmod leaves a value between -360 and
    // 360, so one correction by a full turn is enough to bring it into -180 (included) to 180
    // (excluded). With the body at 170 and the ball at bearing -170, the difference 340 becomes
    // -20.
    double relative = std::fmod(body - std::atan2(ballY - y, ballX - x) * DEGREES, 360.0);
    if (relative >= 180.0)
        relative -= 360.0;
    else if (relative < -180.0)
        relative += 360.0;
    return relative;
}

bool ShotTestReport::betweenBallAndGoal(double x, double y, double ballX, double ballY)
{
    // The angle tested below has no far end and goes on behind the goal, so the depth needs this
    // limit of its own. The margin still accepts a keeper slightly behind the line.
    if (x < ShotList::GOAL_LINE_X - GOAL_LINE_MARGIN)
        return false;
    // Inside the angle at the ball between the posts: on the same side of each edge as the
    // other post.
    const auto cross = [ballX, ballY](double ax, double ay, double bx, double by) {
        // Cross product of the vectors from the ball to a and to b. Its sign tells to which side b
        // lies of the line from the ball through a.
        return (ax - ballX) * (by - ballY) - (ay - ballY) * (bx - ballX);
    };
    const double goalX = ShotList::GOAL_LINE_X;
    const double postY = ShotList::POST_Y;
    // Gives the sign that counts as inside. For a ball at (0, 0) it is 736.05, that is 14.02 times
    // the ball's distance from the goal line. It is zero only for a ball on that line, where the
    // posts and the ball span no angle.
    const double turn = cross(goalX, postY, goalX, -postY);
    if (turn == 0.0)
        return false;
    // Multiplying by turn makes the test independent of the sign, and a point on an edge counts as
    // inside. With the ball at (0, 0), a keeper at (-50, 0) gives 350.5 for both products and is
    // between; one at (-40, 10) gives -244.6 for the first and is not. A keeper on the far side of
    // the ball fails both.
    return cross(goalX, postY, x, y) * turn >= 0.0 && cross(x, y, goalX, -postY) * turn >= 0.0;
}

std::optional<ShotTestReport> ShotTestReport::load(const std::string& folder, std::string& error)
{
    std::vector<Shot> list;
    if (!ShotList::readFile(folder + "/shots.txt", list, error))
        return std::nullopt;
    std::ifstream gameLog(folder + "/match.rcg");
    std::ifstream textLog(folder + "/match.rcl");
    if (!gameLog || !textLog)
    {
        error = folder + ": no game log match.rcg or text log match.rcl";
        return std::nullopt;
    }
    std::optional<ShotTestReport> report = read(gameLog, textLog, std::move(list), error);
    // The reader knows only streams, so the folder is put in front of its message here. The
    // message of a bad shot list already carries the path.
    if (!report)
        error = folder + ": " + error;
    else
    {
        report->folder = folder;
        // "KEY VALUE" lines: the mode, and the steps the ball lay still before each shot.
        std::ifstream run(folder + "/run");
        std::string key;
        std::string value;
        // The value is the rest of the line and may hold blanks. Other keys are ignored, and a
        // folder without this file still loads: the heading then leaves out the mode and the still
        // cycles.
        while (run >> key && std::getline(run >> std::ws, value))
        {
            if (key == "mode")
                report->mode = value;
            else if (key == "still")
                report->still = value;
        }
    }
    return report;
}

std::optional<ShotTestReport> ShotTestReport::read(std::istream& gameLogStream, std::istream& textLog,
                                                   std::vector<Shot> list, std::string& error)
{
    ShotGameLog gameLog;
    gameLog.read(gameLogStream);

    ShotTestReport report;
    // One result per listed shot is made up front, so an index means the same shot in the list,
    // the results and the two cycle arrays below. Shots the run never reached keep a negative
    // cycle, which is how the later steps recognise them.
    for (const Shot& shot : list)
    {
        ShotResult result;
        result.shot = shot;
        report.shots.push_back(result);
    }

    // The text log: where each shot starts and its window ends (the next free kick the
    // trainer sets), the keeper's catch commands and the referee's catch calls.
    std::vector<int> windowEnds(report.shots.size(), -1);
    // The cycle of the call that ended each shot; -1 while there is none.
    std::vector<int> callCycles(report.shots.size(), -1);
    std::set<int> caughtCycles;
    // Index of the next listed shot to be fired, and thus also the number fired so far. Uses of
    // next - 1 need the check next > 0, as calls and free kicks can come before the first shot.
    std::size_t next = 0;
    // The shot in flight: shot next - 1 until its first call or the next free kick.
    bool open = false;
    // The trainer's last placing of the keeper (the bisector mode places it as it shoots,
    // after the game log showed the cycle).
    int placedCycle = -1;
    double placedX = 0.0, placedY = 0.0, placedBody = 0.0;
    std::string mode = "before_kick_off";
    TextLogEnd textLogEnd;
    BoundedLineReader reader(textLog);
    std::string_view text;
    TextLogLine line;
    while (reader.next(text))
    {
        if (!TextLogLine::read(text, line))
            continue;
        textLogEnd.add(line);
        if (line.kind == TextLogLine::Kind::Referee)
        {
            // Kept across lines, because a catch command must be judged by the mode in force when
            // it appears in the log.
            mode = std::string(line.text);
            if (mode == "goalie_catch_ball_l")
                caughtCycles.insert(line.cycle);
            // Tests the shot's window and not whether it is still open: if goalie_catch_ball_l
            // came first, that call has already ended the shot, yet a back pass called afterwards
            // still belongs to it.
            if (mode == "back_pass_l" && next > 0 && windowEnds[next - 1] < 0)
                report.shots[next - 1].backPass = true;
            // The first call after the shot's play_on ends it (the game log does not show
            // goalie_catch_ball_l: the free kick replaces it within the step).
            if (open && mode != "play_on")
            {
                report.shots[next - 1].call = mode;
                callCycles[next - 1] = line.cycle;
                open = false;
            }
            continue;
        }
        std::string_view rest = line.text;
        std::string_view command;
        while (TextLogLine::nextCommand(rest, command))
        {
            if (line.kind == TextLogLine::Kind::Trainer)
            {
                double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
                if (keeperMove(command, placedX, placedY, placedBody))
                    placedCycle = line.cycle;
                // Only the first free kick after a shot sets its window end; later ones find it
                // set and change nothing. This must run before the ball move is looked at, so that
                // the free kick closes the previous shot and not the one about to start.
                if (command == "(change_mode free_kick_r)" && next > 0 && windowEnds[next - 1] < 0)
                {
                    windowEnds[next - 1] = line.cycle;
                    open = false;
                }
                // A ball move without velocity only places the ball. One with velocity is the shot
                // itself.
                if (!ballMove(command, x, y, vx, vy) || (vx == 0.0 && vy == 0.0))
                    continue;
                if (next >= report.shots.size())
                {
                    error = "the run shot more shots than its shot list holds";
                    return std::nullopt;
                }
                // Shots are matched purely by order, so each is compared with its list line;
                // otherwise one skipped shot would shift all later results. Rounding to two
                // decimals can move a value by 0.005, as from 12.345 to 12.35, and 0.006 leaves a
                // little room for the parser's float precision.
                const Shot& shot = report.shots[next].shot;
                // The trainer sends two decimals.
                if (std::fabs(x - shot.x) > 0.006 || std::fabs(y - shot.y) > 0.006 || std::fabs(vx - shot.vx) > 0.006
                    || std::fabs(vy - shot.vy) > 0.006)
                {
                    error = "shot " + std::to_string(next + 1) + " of the run is not line " + std::to_string(shot.line)
                            + " of its shot list";
                    return std::nullopt;
                }
                ShotResult& result = report.shots[next++];
                result.cycle = line.cycle;
                // Uses the placing only if it was logged in the same cycle and ahead of the ball's
                // move. An older placing says nothing about where the keeper stands now, and the
                // game log supplies the position instead.
                if (placedCycle == line.cycle)
                {
                    result.keeperSeen = true;
                    result.keeperX = placedX;
                    result.keeperY = placedY;
                    result.keeperBody = placedBody;
                }
                open = true;
            }
            else if (line.kind == TextLogLine::Kind::Player && line.number == 1 && command.rfind("(catch ", 0) == 0)
            {
                const std::unique_ptr<SExpression> sent = SExpression::parse(command);
                const std::optional<float> direction = sent ? sent->floatAt(1) : std::nullopt;
                if (!direction)
                    continue;
                CatchCommand catchCommand;
                catchCommand.cycle = line.cycle;
                catchCommand.direction = *direction;
                // The mode in force when it arrived; kept in `ballDistance`'s place until judged.
                catchCommand.held = mode == "play_on";
                report.catchCommands.push_back(catchCommand);
            }
        }
    }

    if (textLogEnd.empty())
    {
        error = "the text log " + textLogEnd.shortfall();
        return std::nullopt;
    }
    // Without the game log's cycles a shot's keeper and touches are not known.
    const int lastStep = gameLog.steps().empty() ? -1 : gameLog.steps().back().cycle;
    for (std::size_t i = 0; i < next; ++i)
    {
        // Checks only the shots that were fired. If the game log ends at cycle 900 and a shot was
        // fired at 950, the run is refused, because a missing touch would otherwise pass for a
        // shot the keeper left alone.
        if (report.shots[i].cycle > lastStep)
        {
            error = "the game log " + (lastStep < 0 ? std::string("holds no cycle") : "ends at cycle " + std::to_string(lastStep))
                    + ", before shot " + std::to_string(i + 1) + " (cycle " + std::to_string(report.shots[i].cycle)
                    + "): it is cut";
            return std::nullopt;
        }
    }

    // Each catch command against the server's rule. A command refused by the ban or outside
    // play_on does not start a ban of its own; any other does, also one that misses.
    const CatchRule& rule = gameLog.catchRule();
    // Cycle of the last catch that started a ban, or -1 before the first. The commands must be
    // judged in log order, since each verdict can depend on the ones before it.
    int banStart = -1;
    for (CatchCommand& command : report.catchCommands)
    {
        // Until here the flag holds whether play was on when the command was logged. It has to be
        // saved before the next statement gives the flag its final meaning, that the catch was
        // held.
        const bool playOn = command.held;
        // The referee calls a catch in the cycle of the command, right after it.
        command.held = caughtCycles.count(command.cycle) > 0;
        const ShotGameLog::Step* step = gameLog.step(command.cycle);
        // Without a step showing the keeper there is nothing to judge by. The verdict stays empty,
        // the report counts the command as not judged unless it was held, and no ban starts from
        // it.
        if (step == nullptr || !step->keeper)
            continue;
        const double ballX = step->ballX - step->x;
        const double ballY = step->ballY - step->y;
        command.ballDistance = std::hypot(ballX, ballY);
        // The rule gets the cycles since the ban began, or -1 when there was none. After a catch
        // at cycle 100, a command at 103 is judged with 3; if that is refused by the ban, the
        // start stays at 100 and a command at 110 is judged with 10.
        command.verdict = rule.judge(playOn, banStart < 0 ? -1 : command.cycle - banStart, command.direction,
                                     step->body, ballX, ballY, gameLog.stretch(step->type));
        command.reachable = rule.reachable(step->body, ballX, ballY, gameLog.stretch(step->type));
        if (*command.verdict != CatchRule::Verdict::Ban && *command.verdict != CatchRule::Verdict::NotInPlay)
            banStart = command.cycle;
    }

    // Each shot's outcome: the call that ended it, and whether the keeper touched the ball
    // before it (the state bits of a step's touch show in the game log's next cycle).
    for (std::size_t i = 0; i < report.shots.size(); ++i)
    {
        ShotResult& result = report.shots[i];
        if (result.cycle < 0)
            continue;
        const ShotGameLog::Step* step = gameLog.step(result.cycle);
        // The trainer's placing wins over the game log, which shows this cycle as it was before
        // the keeper was moved.
        if (!result.keeperSeen && step != nullptr && step->keeper)
        {
            result.keeperSeen = true;
            result.keeperX = step->x;
            result.keeperY = step->y;
            result.keeperBody = step->body;
        }
        if (result.keeperSeen)
        {
            result.facing = facingBall(result.keeperX, result.keeperY, result.keeperBody, result.shot.x, result.shot.y);
            result.between = betweenBallAndGoal(result.keeperX, result.keeperY, result.shot.x, result.shot.y);
        }
        // The extra cycle is for the touch that led to the call: for a call at 120, steps up to
        // 121 count. A shot without a call is searched up to the next free kick, and the last
        // shot, with neither, to the end of the log.
        const int last = callCycles[i] >= 0 ? callCycles[i] + 1 : windowEnds[i] >= 0 ? windowEnds[i] : 1 << 30;
        bool touched = false;
        // Starts after the shot's own cycle, whose state bits still describe the step before the
        // ball was shot.
        for (const ShotGameLog::Step& step : gameLog.steps())
            if (step.cycle > result.cycle && step.cycle <= last && step.keeper && ShotGameLog::touchedBall(step.state))
                touched = true;
        // The text log numbers the goals: "goal_r_1".
        if (result.call == "goal_r" || result.call.rfind("goal_r_", 0) == 0)
            result.outcome = Outcome::Goal;
        else if (result.call == "goalie_catch_ball_l")
            result.outcome = Outcome::Catch;
        else if (touched)
            result.outcome = Outcome::Deflection;
        else
            result.outcome = result.call.empty() ? Outcome::Short : Outcome::Wide;
    }
    return report;
}

int ShotTestReport::shotsTaken() const
{
    int taken = 0;
    for (const ShotResult& result : shots)
        taken += result.cycle >= 0 ? 1 : 0;
    return taken;
}

bool ShotTestReport::sameShots(const ShotTestReport& other) const
{
    if (other.shots.size() != shots.size())
        return false;
    // Exact comparison works because both lists are parsed from text in the same way, so equal
    // numbers give equal values. Line numbers are not compared: the lists may differ in comments
    // and blank lines.
    for (std::size_t i = 0; i < shots.size(); ++i)
    {
        const Shot& a = shots[i].shot;
        const Shot& b = other.shots[i].shot;
        if (a.x != b.x || a.y != b.y || a.vx != b.vx || a.vy != b.vy)
            return false;
    }
    return true;
}

void ShotTestReport::print(std::ostream& out, const ShotTestReport* baseline) const
{
    constexpr int bands = static_cast<int>(std::size(BAND_EDGES)) - 1;
    // Shared by all the formatted rows. snprintf cuts a longer row at this size instead of writing
    // past it.
    char row[256];
    out << "Shot test" << (folder.empty() ? "" : ": " + folder) << (mode.empty() ? "" : " (" + mode + ")")
        << (still.empty() ? "" : ", the ball still " + still + " cycles before each shot") << "\n";
    out << shotsTaken() << " of " << shots.size() << " shots taken\n\n";

    out << "Outcomes by distance from the goal's centre\n";
    std::snprintf(row, sizeof row, "  %-9s %6s %6s %8s %12s %6s %6s\n", "distance", "shots", "goals", "catches",
                  "deflections", "wide", "short");
    out << row;
    // One row per band, then "other", then "all". Column 0 counts the shots, and the rest follow
    // the numeric order of the outcomes, so the table's header must keep the same order as that
    // enum.
    int counts[bands + 2][6] = {};
    int backPasses = 0;
    for (const ShotResult& result : shots)
    {
        if (result.cycle < 0)
            continue;
        backPasses += result.backPass ? 1 : 0;
        const int band = bandOf(result.shot.distance());
        // Counts each shot twice, in its own band and in the total row.
        for (int b : {band, bands + 1})
        {
            ++counts[b][0];
            ++counts[b][1 + static_cast<int>(result.outcome)];
        }
    }
    for (int b = 0; b <= bands + 1; ++b)
    {
        // The row for distances outside the bands appears only when it holds a shot; empty bands
        // are still printed.
        if (b == bands && counts[b][0] == 0)
            continue;
        char label[24];
        if (b < bands)
            std::snprintf(label, sizeof label, "%.0f-%.0f m", BAND_EDGES[b], BAND_EDGES[b + 1]);
        else
            std::snprintf(label, sizeof label, b == bands ? "other" : "all");
        std::snprintf(row, sizeof row, "  %-9s %6d %6d %8d %12d %6d %6d\n", label, counts[b][0], counts[b][1],
                      counts[b][2], counts[b][3], counts[b][4], counts[b][5]);
        out << row;
    }
    out << "  back passes called on the keeper's catch (a free kick for the opponents): " << backPasses << "\n";

    if (baseline != nullptr)
    {
        int in = 0;
        int saved = 0;
        int caught = 0;
        int goals = 0;
        int perBand[bands + 1][2] = {};
        for (std::size_t i = 0; i < shots.size(); ++i)
        {
            // Only shots that scored without a keeper can show a save, as the others would have
            // missed anyway. Shots this run did not take are left out too, so they do not count as
            // failures.
            if (baseline->shots[i].outcome != Outcome::Goal || shots[i].cycle < 0)
                continue;
            ++in;
            const Outcome outcome = shots[i].outcome;
            const bool save = outcome == Outcome::Catch || outcome == Outcome::Deflection;
            saved += save ? 1 : 0;
            caught += outcome == Outcome::Catch ? 1 : 0;
            goals += outcome == Outcome::Goal ? 1 : 0;
            const int band = bandOf(shots[i].shot.distance());
            ++perBand[band][0];
            perBand[band][1] += save ? 1 : 0;
        }
        // What is neither saved nor a goal went wide or stopped short without a touch. Of 20 such
        // shots with 12 saved and 6 goals, the line shows 60 % saved and 2 missed untouched.
        out << "\nSave rate on the " << in << " shots that went in without a keeper"
            << (baseline->folder.empty() ? "" : " (" + baseline->folder + ")") << ": " << saved << " saved ("
            << percent(saved, in) << "; " << caught << " caught, " << saved - caught << " deflected), " << goals
            << " goals, " << in - saved - goals << " missed untouched\n";
        for (int b = 0; b <= bands; ++b)
        {
            if (perBand[b][0] == 0)
                continue;
            std::snprintf(row, sizeof row, "  %.0f-%.0f m: %d of %d saved (%s)\n", b < bands ? BAND_EDGES[b] : 0.0,
                          b < bands ? BAND_EDGES[b + 1] : 0.0, perBand[b][1], perBand[b][0],
                          percent(perBand[b][1], perBand[b][0]).c_str());
            out << row;
        }
    }

    int seen = 0;
    int behind = 0;
    int atEnd = 0;
    int facing = 0;
    int between = 0;
    int goalsSeen = 0;
    int goalsFacing = 0;
    int goalsBetween = 0;
    double sumX = 0.0;
    for (const ShotResult& result : shots)
    {
        // Shots not taken are skipped here as well, since a keeper's position is stored only for a
        // fired shot.
        if (!result.keeperSeen)
            continue;
        ++seen;
        sumX += result.keeperX;
        behind += result.keeperX < ShotList::GOAL_LINE_X ? 1 : 0;
        // These keepers are also among those behind the goal line, so the two counts overlap and
        // must not be added.
        atEnd += result.keeperX <= FIELD_END_X ? 1 : 0;
        const bool faces = std::fabs(result.facing) <= FACING_LIMIT;
        facing += faces ? 1 : 0;
        between += result.between ? 1 : 0;
        if (result.outcome == Outcome::Goal)
        {
            ++goalsSeen;
            goalsFacing += faces ? 1 : 0;
            goalsBetween += result.between ? 1 : 0;
        }
    }
    out << "\nWhere the keeper stood at the shot (game log, the cycle the trainer shot in; where the trainer\n"
           "placed it then, that place)\n";
    // The mean below divides by this count, so zero needs its own branch.
    if (seen == 0)
        out << "  no keeper in the game log\n";
    else
    {
        std::snprintf(row, sizeof row,
                      "  %d shots: behind its goal line (x < -52.5) at %d, at the field's end (x <= -57) at %d; mean x "
                      "%.2f\n",
                      seen, behind, atEnd, sumX / seen);
        out << row;
        std::snprintf(row, sizeof row,
                      "  facing the ball (body within %.0f degrees of it): at %d of %d shots, %d of %d goals\n",
                      FACING_LIMIT, facing, seen, goalsFacing, goalsSeen);
        out << row;
        std::snprintf(row, sizeof row,
                      "  between the ball and the goal (inside the triangle of the ball and the posts): at %d of %d "
                      "shots, %d of %d goals\n",
                      between, seen, goalsBetween, goalsSeen);
        out << row;
    }

    int held = 0;
    int unjudged = 0;
    int heldAgainstRule = 0;
    int refusedByKind[5] = {};
    int reachableByKind[5] = {};
    int nearMiss = 0;
    for (const CatchCommand& command : catchCommands)
    {
        // A held catch is settled by the referee's call and enters none of the refusal counts. It
        // is compared with the rule only to show where the two disagree.
        if (command.held)
        {
            ++held;
            heldAgainstRule += command.verdict && *command.verdict != CatchRule::Verdict::Legal ? 1 : 0;
            continue;
        }
        if (!command.verdict)
        {
            ++unjudged;
            continue;
        }
        // The verdict's numeric value is the index, so both arrays must have an entry for every
        // verdict.
        const int kind = static_cast<int>(*command.verdict);
        ++refusedByKind[kind];
        reachableByKind[kind] += command.reachable ? 1 : 0;
        nearMiss += *command.verdict == CatchRule::Verdict::OutOfBox && command.ballDistance > 1.2
                            && command.ballDistance <= 1.3 ? 1 : 0;
    }
    // Includes the commands that could not be judged. With 10 sent, 4 held and 1 not judged, 6 are
    // refused, and the counts by kind add up to 5.
    const int refused = static_cast<int>(catchCommands.size()) - held;
    out << "\nCatch commands of the keeper: " << catchCommands.size() << " sent, " << held << " held, " << refused
        << " refused (" << percent(refused, static_cast<int>(catchCommands.size())) << ")\n";
    // Legal is left out of this list because it gets its own line below, where it means that the
    // rule and the server disagree.
    const CatchRule::Verdict kinds[] = {CatchRule::Verdict::OutOfBox, CatchRule::Verdict::Behind,
                                        CatchRule::Verdict::Ban, CatchRule::Verdict::NotInPlay};
    for (CatchRule::Verdict kind : kinds)
    {
        const int k = static_cast<int>(kind);
        out << "  " << CatchRule::name(kind) << ": " << refusedByKind[k];
        // Only for these two kinds was the direction what failed, so only here is it useful to
        // know whether another one would have held the ball.
        if (kind == CatchRule::Verdict::OutOfBox || kind == CatchRule::Verdict::Behind)
            out << " (a direction within the limits would have held the ball in " << reachableByKind[k] << ")";
        if (kind == CatchRule::Verdict::OutOfBox)
            out << "; ball 1.2-1.3 m away in " << nearMiss;
        out << "\n";
    }
    out << "  legal by the rule, refused all the same: " << refusedByKind[static_cast<int>(CatchRule::Verdict::Legal)]
        << "\n";
    if (unjudged > 0)
        out << "  not judged (the game log lacks the cycle): " << unjudged << "\n";
    if (heldAgainstRule > 0)
        out << "  held although the rule says refused: " << heldAgainstRule << "\n";

    out << "\nShots (line of the shot list, distance, cycle; at the shot the keeper's x y, body, body relative to\n"
           "the ball, between the ball and the goal or off; outcome)\n";
    for (std::size_t i = 0; i < shots.size(); ++i)
    {
        const ShotResult& result = shots[i];
        if (result.cycle < 0)
            continue;
        // The text stays as it is when no position was stored; otherwise the formatted columns
        // replace it.
        char keeper[64] = "no keeper";
        if (result.keeperSeen)
            std::snprintf(keeper, sizeof keeper, "%7.2f %6.2f %5.0f %5.0f %-7s", result.keeperX, result.keeperY,
                          result.keeperBody, result.facing, result.between ? "between" : "off");
        // The first number is the shot's place in the run, counted from 1 as in the reader's error
        // messages. The line number leads back to the shot list, where comments and blank lines
        // can make it larger.
        std::snprintf(row, sizeof row, "  %2zu line %3d %5.1f m cycle %5d  %s  %s%s%s%s\n", i + 1, result.shot.line,
                      result.shot.distance(), result.cycle, keeper, name(result.outcome),
                      result.call.empty() ? "" : " ", result.call.c_str(), result.backPass ? " back_pass_l" : "");
        out << row;
    }
}
