// The agent's body fed with the sense_body and see messages of a real server, checked against
// the messages themselves and against the server's own record of the player (the truth files).

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MovingObjectsFixture.h"
#include "foundation/Degree.h"
#include "foundation/SExpression.h"
#include "protocol/Command.h"
#include "protocol/DashCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/TurnCommand.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldLine.h"

namespace
{

// One row of a truth file: the recorded player in the server's global frame.
struct TruthRow
{
    unsigned int cycle;
    float x, y, body, neck, vx, vy;
};

// Loads a truth file into a map keyed by the row's first column, which the replay matches with the
// zero-based number of the sense_body message, not with the server cycle. A file that cannot be
// opened gives an empty map. The replay then compares nothing, and the localisation test stops on
// its count check.
std::map<unsigned int, TruthRow> readTruth(const std::string& name)
{
    std::map<unsigned int, TruthRow> rows;
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name);
    std::string header;
    // The first line is taken off before numeric extraction begins; only the rows below it are
    // read as numbers.
    std::getline(in, header);
    unsigned int index;
    TruthRow row;
    // The ball columns are extracted just to bring the stream to the start of the next row, and
    // then dropped.
    float ballX, ballY, ballVx, ballVy;
    // A row is stored only once all twelve values have been extracted, so a row cut short ends the
    // loop without entering the map. A repeated index would overwrite the earlier row.
    while (in >> index >> row.cycle >> row.x >> row.y >> row.body >> row.neck >> row.vx >> row.vy >>
           ballX >> ballY >> ballVx >> ballVy)
        rows[index] = row;
    return rows;
}

// The sense_body of protocol 13 read by a plain scanner, to check the body's reading.
struct ScannedSenseBody
{
    unsigned int cycle;
    // Values stay in the server's sign convention here; checkReading negates the directions when
    // it compares them with the body.
    float stamina, effort, speedAmount, speedDir, headAngle, armDist, armDir;
    int kick, dash, turn, say, turnNeck, catches, move, changeView, armMovable, armExpires,
        armCount, focusCount, tackleExpires, tackleCount;
};

// Returns true only for a message with exactly this layout, with no focus target and with view
// mode "high normal". Any other text stops sscanf early and leaves the later fields of s unset, so
// callers must not use s after false.
bool scan(const std::string& line, ScannedSenseBody& s)
{
    char quality[16], width[16];
    // The limit of 15 letters leaves room for the terminator in the 16-byte buffers. The third
    // stamina number is skipped with %*f, which sscanf does not count, so a full match returns 24.
    const int read = std::sscanf(
        line.c_str(),
        "(sense_body %u (view_mode %15[a-z] %15[a-z]) (stamina %f %f %*f) (speed %f %f) "
        "(head_angle %f) (kick %d) (dash %d) (turn %d) (say %d) (turn_neck %d) (catch %d) "
        "(move %d) (change_view %d) (arm (movable %d) (expires %d) (target %f %f) (count %d)) "
        "(focus (target none) (count %d)) (tackle (expires %d) (count %d))",
        &s.cycle, quality, width, &s.stamina, &s.effort, &s.speedAmount, &s.speedDir,
        &s.headAngle, &s.kick, &s.dash, &s.turn, &s.say, &s.turnNeck, &s.catches, &s.move,
        &s.changeView, &s.armMovable, &s.armExpires, &s.armDist, &s.armDir, &s.armCount,
        &s.focusCount, &s.tackleExpires, &s.tackleCount);
    // The count is tested first because the two word buffers are filled only if the scan got that
    // far.
    return read == 24 && std::string(quality) == "high" && std::string(width) == "normal";
}

struct Errors
{
    unsigned int count = 0;
    double positionSum = 0, positionWorst = 0;
    double directionSum = 0, directionWorst = 0;

    // Takes errors that are already non-negative. std::fmax ignores a NaN when the other argument
    // is a number, so a NaN error would show up in the mean and not in the worst value.
    void add(double position, double direction)
    {
        ++count;
        positionSum += position;
        directionSum += direction;
        positionWorst = std::fmax(positionWorst, position);
        directionWorst = std::fmax(directionWorst, direction);
    }
    // With no samples the mean is 0 instead of a division by zero, so a test that bounds it must
    // also check count.
    double positionMean() const { return count ? positionSum / count : 0; }
    double directionMean() const { return count ? directionSum / count : 0; }
};

// Replays one recorded player: its sense_body and see messages in order, with the commands
// the recording client sent, as the player runtime drives the body.
struct Replay
{
    // Counts rejected messages too, and also serves as the time stamp handed to the flags and
    // lines of the following see.
    unsigned int senseBodies = 0;
    unsigned int accepted = 0;
    unsigned int mismatches = 0; // sense_body values the body read differently
    Errors afterSee;             // localised from the see's flags and lines
    Errors atSenseBody;          // carried by the body's own motion model
    double speedWorst = 0;       // sensed speed against the server's velocity
    double neckWorst = 0;

    // The whole replay runs in the constructor, and tests then just read the totals. moveX must be
    // the position the recorded client moved to, as it becomes the first command simulated.
    Replay(const std::string& fixture, const std::string& truthFile, float moveX)
    {
        const std::vector<std::string> lines = moving::fixtureLines(fixture);
        const std::map<unsigned int, TruthRow> truth = readTruth(truthFile);
        Body body;
        // Parameters and player type come from the recording itself and are set before the first
        // message, so the motion model runs with the values of the server that produced it.
        body.setServerParamVars(moving::recordedGroup(fixture, "(server_param "));
        body.setType(0, moving::recordedGroup(fixture, "(player_type (id 0)", 2));
        FieldData field;
        field.setRightSideRate(-1); // the recorded team plays from the right
        // The pools outlive the message loop and their slots are reused by each see; the pointers
        // given to the body refer to them.
        FieldFlag flagPool[FieldData::FLAG_COUNT];
        FieldLine linePool[FieldData::LINE_COUNT];

        // The client's "(move <moveX> 0)" after the init reply, then after every sense_body
        // "(turn 30)" at an even cycle and "(dash 60)" at an odd one (server frame).
        std::unique_ptr<Command> lastCommand(new MoveCommand(AT_NONE, moveX, 0.0f));
        // The first sense_body raises this to 0, matching the first truth index. While it is still
        // -1, a see is skipped.
        int index = -1;
        // Zeroed so that the change tests of the first message are expected to compare against
        // counters of 0.
        ScannedSenseBody previous{};
        for (const std::string& line : lines)
        {
            const std::unique_ptr<SExpression> message = SExpression::parse(line);
            if (message == nullptr || message->atomAt(0) == nullptr)
                continue;
            const std::string_view kind = message->atomAt(0)->asString();
            if (kind == "sense_body")
            {
                // Advances before the message is accepted or rejected, so one rejected message
                // would not shift all later truth rows.
                ++index;
                ++senseBodies;
                if (!body.parseSenseBody(*message, SIDE_RIGHT))
                    continue;
                ++accepted;
                // Has to come before the simulation calls below, which alter velocity and pose, so
                // that the values compared are those just read.
                checkReading(body, line, previous);

                // The runtime's lost-command check, then the body's own motion model.
                const bool lost =
                    (dynamic_cast<const MoveCommand*>(lastCommand.get()) && !body.isMoveCountChanged()) ||
                    (dynamic_cast<const TurnCommand*>(lastCommand.get()) && !body.isTurnCountChanged()) ||
                    (dynamic_cast<const DashCommand*>(lastCommand.get()) && !body.isDashCountChanged());
                // A command whose counter did not move was not carried out, so its effect is not
                // simulated; for example, a dash after which the dash count is unchanged. Passing
                // true keeps the stamina just read from the message.
                if (!lost)
                    body.simulateByAction(lastCommand.get(), true);
                // The order matters: the action changes heading or velocity, the dynamics carry
                // the body on by that velocity, and the last call compares the prediction with the
                // sensed velocity and then replaces it.
                body.simulateByDynamics(true);
                body.completeParseSenseBody();
                // Chosen now but simulated at the next sense_body, when the counters tell whether
                // it was carried out. The turn is -30 because the program's frame mirrors the
                // server's 30; a dash power has no direction to flip.
                if (body.getSenseBodyCycle() % 2 == 0)
                    lastCommand.reset(new TurnCommand(AT_NONE, -30.0f));
                else
                    lastCommand.reset(new DashCommand(AT_NONE, 60.0f));

                const auto row = truth.find(static_cast<unsigned int>(index));
                if (row != truth.end())
                {
                    // Taken before the see of this cycle is processed, so it measures the
                    // prediction made since the last localisation.
                    atSenseBody.add(positionError(body, row->second), directionError(body, row->second));
                    const double speed = std::hypot(row->second.vx, row->second.vy);
                    speedWorst = std::fmax(speedWorst, std::fabs(body.getSpeedAmount() - speed));
                    // The body's neck angle has the opposite sign to the recorded one, so the sum
                    // should vanish: a recorded 20 is read as -20 and gives 0.
                    neckWorst = std::fmax(
                        neckWorst, std::fabs(body.getRelativeHeadDir() + row->second.neck));
                }
            }
            else if (kind == "see" && index >= 0)
            {
                unsigned int flagCount = 0, lineCount = 0;
                FieldFlag* flags[FieldData::FLAG_COUNT];
                FieldLine* fieldLines[FieldData::LINE_COUNT];
                // Entries 0 and 1 are the word "see" and the cycle, so the seen objects start at
                // 2.
                for (int i = 2; i < message->size(); ++i)
                {
                    const SExpression* entry = message->listAt(static_cast<unsigned int>(i));
                    const SExpression* name = entry ? entry->listAt(0) : nullptr;
                    if (name == nullptr || name->atomAt(0) == nullptr)
                        continue;
                    // The first letter of the name sorts the entries; whatever begins with neither
                    // 'f' nor 'l' is passed over, so moving objects play no part in this
                    // localisation.
                    const char first = name->atomAt(0)->asString()[0];
                    if (first == 'f' && flagCount < FieldData::FLAG_COUNT)
                    {
                        // The slot is claimed only if parsing succeeds, since flagCount grows
                        // afterwards; a rejected entry leaves it free for the next one. The bound
                        // in the condition above keeps the index inside the pool.
                        FieldFlag& flag = flagPool[flagCount];
                        if (flag.parse(field.getFlagId(*name), *entry, senseBodies))
                        {
                            flag.update(field);
                            flags[flagCount++] = &flag;
                        }
                    }
                    else if (first == 'l' && lineCount < FieldData::LINE_COUNT)
                    {
                        FieldLine& fieldLine = linePool[lineCount];
                        if (fieldLine.parse(field.getLineId(*name), *entry, senseBodies))
                        {
                            fieldLine.update(field);
                            fieldLines[lineCount++] = &fieldLine;
                        }
                    }
                }
                // The second group of landmarks is passed as null with a count of 0, so position
                // and heading come from flags and lines alone.
                body.update(flags, nullptr, fieldLines, flagCount, 0, lineCount);
                // Uses the same index as the last sense_body, so a see is compared with the truth
                // row of the message before it.
                const auto row = truth.find(static_cast<unsigned int>(index));
                if (row != truth.end())
                    afterSee.add(positionError(body, row->second), directionError(body, row->second));
            }
        }
    }

    // The right-side player's frame is the server's turned by 180 degrees, and the
    // program's frame mirrors that in y: (x, y) -> (-x, y), direction d -> -(d + 180).
    static double positionError(const Body& body, const TruthRow& row)
    {
        // The double minus subtracts the mirrored x. A recorded (10, 5) belongs at (-10, 5), so a
        // body at (-9.7, 5.4) is off by 0.3 and 0.4, which is 0.5 m.
        return std::hypot(body.getPos().getX() - -row.x, body.getPos().getY() - row.y);
    }
    static double directionError(const Body& body, const TruthRow& row)
    {
        // A recorded 150 becomes -330, the same heading as 30, so the difference has to be folded
        // as an angle and not taken by plain subtraction.
        return std::fabs(Degree::getDeltaAngle(body.getBodyDir(), -(row.body + 180.0f)));
    }

    // Compares the body's getters with the independent scan of the same line and then makes this
    // message the new previous one. Failures are recorded without stopping, so the replay runs on
    // to the end.
    void checkReading(const Body& body, const std::string& line, ScannedSenseBody& previous)
    {
        ScannedSenseBody s;
        if (!scan(line, s))
        {
            ++mismatches;
            ADD_FAILURE() << "scanner cannot read " << line;
            return;
        }
        // Exact equality is intended, as both sides read the same decimal text into a float. The
        // constants stand for what these recordings hold throughout: no focus target, no foul and
        // a normal view of 60 degrees.
        const bool same =
            body.getSenseBodyCycle() == s.cycle && body.getStamina() == s.stamina &&
            body.getEffort() == s.effort && body.getSpeedAmount() == s.speedAmount &&
            body.getSpeedDir() == -s.speedDir && body.getRelativeHeadDir() == -s.headAngle &&
            body.getArmTargetDist() == s.armDist && body.getArmTargetDir() == -s.armDir &&
            body.getKickCount() == s.kick && body.getDashCount() == s.dash &&
            body.getTurnCount() == s.turn && body.getSayCount() == s.say &&
            body.getTurnNeckCount() == s.turnNeck && body.getCatchCount() == s.catches &&
            body.getMoveCount() == s.move && body.getChangeViewCount() == s.changeView &&
            body.getArmMovable() == s.armMovable && body.getArmExpires() == s.armExpires &&
            body.getArmCount() == s.armCount && body.getFocusCount() == s.focusCount &&
            body.getTackleExpires() == s.tackleExpires && body.getTackleCount() == s.tackleCount &&
            body.getFocusTargetUniNum() == 0 && body.getFoulCharged() == 0 &&
            body.getFoulCard() == 0 && body.getVMQuality() == VMQ_HIGH &&
            body.getVMWidth() == VMW_NORMAL && body.getViewAngle() == 60.0f &&
            body.isKickCountChanged() == (s.kick != previous.kick) &&
            body.isDashCountChanged() == (s.dash != previous.dash) &&
            body.isTurnCountChanged() == (s.turn != previous.turn) &&
            body.isSayCountChanged() == (s.say != previous.say) &&
            body.isTurnNeckCountChanged() == (s.turnNeck != previous.turnNeck) &&
            body.isMoveCountChanged() == (s.move != previous.move) &&
            body.isTackleCountChanged() == (s.tackleCount != previous.tackleCount);
        if (!same)
        {
            ++mismatches;
            ADD_FAILURE() << "read differently: " << line;
        }
        // Updated after a mismatch as well, so the next message is still compared with its direct
        // predecessor.
        previous = s;
    }
};

// Prints the figures without judging them; the limits are checked by the test that calls it.
void report(const char* name, const Replay& replay)
{
    std::printf("%s: %u sense_body accepted of %u; %u localised by see, %u at sense_body\n", name,
                replay.accepted, replay.senseBodies, replay.afterSee.count,
                replay.atSenseBody.count);
    std::printf("  after see:      position mean %.3f m, worst %.3f m; body direction mean %.2f, "
                "worst %.2f degrees\n",
                replay.afterSee.positionMean(), replay.afterSee.positionWorst,
                replay.afterSee.directionMean(), replay.afterSee.directionWorst);
    std::printf("  at sense_body:  position mean %.3f m, worst %.3f m; body direction mean %.2f, "
                "worst %.2f degrees\n",
                replay.atSenseBody.positionMean(), replay.atSenseBody.positionWorst,
                replay.atSenseBody.directionMean(), replay.atSenseBody.directionWorst);
    std::printf("  sensed speed worst %.4f m per cycle off; neck worst %.3f degrees off\n",
                replay.speedWorst, replay.neckWorst);
}

} // namespace

TEST(BodyRecordedStream, EverySenseBodyIsAcceptedAndReadAsSent)
{
    struct Row
    {
        const char* fixture;
        const char* truth;
        float moveX;
        unsigned int senseBodies;
    };
    // The message counts are fixed per recording, so a fixture that is cut short or read
    // incompletely fails instead of passing on fewer messages.
    const Row rows[] = {
        {"player-v13.txt", "player-v13.truth.txt", -10.0f, 421},
        {"goalie-v13.txt", "goalie-v13.truth.txt", -50.0f, 81},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fixture);
        const Replay replay(row.fixture, row.truth, row.moveX);
        EXPECT_EQ(replay.senseBodies, row.senseBodies);
        EXPECT_EQ(replay.accepted, row.senseBodies);
        EXPECT_EQ(replay.mismatches, 0u);
        // The server's own record: speed rounded to 0.01, the neck as reported.
        EXPECT_LE(replay.speedWorst, 0.0051);
        // Both sides come from decimal text, so the neck may differ only by a small rounding
        // error.
        EXPECT_LE(replay.neckWorst, 1e-3);
    }
}

TEST(BodyRecordedStream, LocalisationFromFlagsAndLinesFollowsTheTruth)
{
    struct Row
    {
        const char* fixture;
        const char* truth;
        float moveX;
        double meanPosition, worstPosition; // metres
        double meanDirection, worstDirection; // degrees
    };
    // Each recording has its own limits: the goalie's are tighter in position and looser in
    // direction than the player's.
    const Row rows[] = {
        {"player-v13.txt", "player-v13.truth.txt", -10.0f, 0.15, 0.6, 0.3, 0.6},
        {"goalie-v13.txt", "goalie-v13.truth.txt", -50.0f, 0.1, 0.3, 0.6, 2.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fixture);
        const Replay replay(row.fixture, row.truth, row.moveX);
        // Printed before the checks so that the measured figures are there even when a limit is
        // exceeded.
        report(row.fixture, replay);
        // Stops here when nothing was compared, because the means and worst values would all be 0
        // and satisfy every limit.
        ASSERT_GT(replay.afterSee.count, 0u);
        EXPECT_LE(replay.afterSee.positionMean(), row.meanPosition);
        EXPECT_LE(replay.afterSee.positionWorst, row.worstPosition);
        EXPECT_LE(replay.afterSee.directionMean(), row.meanDirection);
        EXPECT_LE(replay.afterSee.directionWorst, row.worstDirection);
    }
}
