#ifndef PROTOCOL_SAYLAYOUT_H
#define PROTOCOL_SAYLAYOUT_H

#include <string>
#include <vector>

#include "foundation/Point.h"
#include "foundation/Vector.h"

// A ball report of the pass kinds "A" (ball position), "B" (ball minus receiver) and "T"
// (through-pass target): the position field, the ball's velocity and the receiver number.
struct SayPassReport
{
    Point position;         // metres, program frame
    float speed = 0.0f;     // metres per cycle
    float direction = 0.0f; // degrees, [0, 360)
    unsigned receiver = 0;  // uniform number 1..11, +11 for a block number, 0 for no teammate
};

// A suggested pass ("C").
struct SaySuggestPass
{
    float speed = 0.0f;     // metres per cycle
    float direction = 0.0f; // degrees, [0, 360)
    float weight = 0.0f;    // within [-50, 150]
    unsigned receiver = 0;  // uniform number
};

// One radar object ("R"): a full player placed relative to the ball.
struct SayRadarObject
{
    unsigned index = 0;     // 0..10 our uniform numbers 1..11, 11..21 the opponents'
    float distance = 0.0f;  // metres from the ball
    float direction = 0.0f; // degrees, from the ball
};

// The routine ball report ("Z").
struct SayRoutineBall
{
    Point position;            // ball one cycle ahead, metres
    float speed = 0.0f;        // metres per cycle
    float direction = 0.0f;    // degrees, [0, 360)
    unsigned interceptNum = 0; // the intercept number agreed among the teammates
    bool senderCanKick = false; // the velocity is the sender's own, right after its command
    unsigned planStatus = 0;
};

// The say texts teammates exchange: the kind characters, the place of every field, and the
// building and reading of each kind from plain numbers.
//
// A say text begins with its kind character. Heard, the text keeps the quotes around it, so
// the kind stands at position 1 (HEARD_KIND_AT); every reader takes the position of the kind
// character and reads the fields behind it. Writers replace the contents of `out` and refuse
// a non-finite value, leaving `out` empty and returning false. Readers return false for a
// text too short for the layout or a field character outside the say alphabet, and then
// leave their outputs alone; they do not check the kind character (the caller dispatched on
// it) and do not bound the values (a receiver number may be anything the alphabet holds).
class SayLayout
{
public:
    SayLayout() = delete;

    // Kinds.
    static constexpr char KIND_BEFORE_PASS = 'A';
    static constexpr char KIND_BEFORE_PASS_RELATED = 'B';
    static constexpr char KIND_SUGGEST_PASS = 'C';
    static constexpr char KIND_FREE_KICK_ADVICE = 'F';
    static constexpr char KIND_RADAR = 'R';
    static constexpr char KIND_BEFORE_THROUGH_PASS = 'T';
    static constexpr char KIND_PLAN_FIVE = 'W';
    static constexpr char KIND_PLAN_X = 'X';
    static constexpr char KIND_PLAN_C = 'c';
    static constexpr char KIND_ROUTINE_BALL = 'Z';

    // Position of the kind character in a heard text (behind the opening quote) and in a
    // say text.
    static constexpr unsigned HEARD_KIND_AT = 1;
    static constexpr unsigned SAY_KIND_AT = 0;

    // Field positions, counted in the say text (the kind at 0), and text lengths.
    // "A", "B", "T": position, velocity, receiver number.
    static constexpr unsigned PASS_POSITION_AT = 1;
    static constexpr unsigned PASS_VELOCITY_AT = 4;
    static constexpr unsigned PASS_RECEIVER_AT = 7;
    static constexpr unsigned PASS_LENGTH = 8;
    // Added to the receiver number of an "A" said with a tackle; a number character above 34
    // tells that case.
    static constexpr unsigned PASS_TACKLE_SHIFT = 35;
    // "C": velocity, weight, receiver number.
    static constexpr unsigned SUGGEST_VELOCITY_AT = 1;
    static constexpr unsigned SUGGEST_WEIGHT_AT = 4;
    static constexpr unsigned SUGGEST_RECEIVER_AT = 7;
    static constexpr unsigned SUGGEST_LENGTH = 8;
    static constexpr float SUGGEST_WEIGHT_MIN = -50.0f;
    static constexpr float SUGGEST_WEIGHT_MAX = 150.0f;
    // "F": advice number.
    static constexpr unsigned FREE_KICK_ADVICE_AT = 1;
    static constexpr unsigned FREE_KICK_LENGTH = 2;
    // "R": objects of three characters from position 1; one to three of them are written.
    static constexpr unsigned RADAR_FIRST_AT = 1;
    static constexpr unsigned RADAR_OBJECT_LENGTH = 3;
    static constexpr unsigned RADAR_MAX_OBJECTS = 3;
    // "Z": position, velocity, intercept number, plan status.
    static constexpr unsigned ROUTINE_POSITION_AT = 1;
    static constexpr unsigned ROUTINE_VELOCITY_AT = 4;
    static constexpr unsigned ROUTINE_NUMBER_AT = 7;
    static constexpr unsigned ROUTINE_PLAN_STATUS_AT = 8;
    static constexpr unsigned ROUTINE_LENGTH = 9;
    // Added to the intercept number of a "Z" whose velocity is the sender's own; a number
    // character above 34 tells that case.
    static constexpr unsigned ROUTINE_CAN_KICK_SHIFT = 35;
    // "W": five vectors from position 1.
    static constexpr unsigned PLAN_VECTORS_AT = 1;
    static constexpr unsigned PLAN_FIVE_LENGTH = 10;

    // The kind character of a text whose kind stands at kindAt, 0 when the text is too short.
    static char kindOf(const std::string& text, unsigned kindAt = HEARD_KIND_AT);

    // "A": the ball one cycle ahead and the receiver number.
    [[nodiscard]] static bool writeBeforePass(const Point& ball, float speed, float direction,
                                              unsigned receiver, std::string& out);
    // "A" for a ball our kick or tackle sends into our penalty area, with no teammate to
    // receive it; `tackled` carries PASS_TACKLE_SHIFT in the number character.
    [[nodiscard]] static bool writeBallIntoOurArea(const Point& ball, float speed, float direction,
                                                   bool tackled, std::string& out);
    // "B": the ball minus the receiver, both one cycle ahead.
    [[nodiscard]] static bool writeBeforePassRelated(const Point& offset, float speed,
                                                     float direction, unsigned receiver,
                                                     std::string& out);
    // "T": the through-pass target point and the ball's velocity one cycle ahead.
    [[nodiscard]] static bool writeBeforeThroughPass(const Point& target, float speed,
                                                     float direction, unsigned receiver,
                                                     std::string& out);
    // "C": a suggested pass; the weight is clamped into [-50, 150].
    [[nodiscard]] static bool writeSuggestPass(float speed, float direction, float weight,
                                               unsigned receiver, std::string& out);
    // "F": a free-kick advice number.
    static void writeFreeKickAdvice(unsigned advice, std::string& out);
    // "R": one to three radar objects (another count is refused); an index above 21 stops
    // the process.
    [[nodiscard]] static bool writeRadar(const SayRadarObject* objects, unsigned count,
                                         std::string& out);
    // "Z": the ball one cycle ahead; with senderCanKick the velocity is the agent's own and
    // the number character carries interceptNum + 35.
    [[nodiscard]] static bool writeRoutineBall(const Point& ball, float speed, float direction,
                                               unsigned interceptNum, bool senderCanKick,
                                               unsigned planStatus, std::string& out);
    // "W": a plan of exactly five vectors (another count stops the process).
    [[nodiscard]] static bool writePlanFive(const std::vector<Vector>& vectors,
                                            std::string& out);

    // "A", "B", "T".
    [[nodiscard]] static bool readPass(const std::string& text, SayPassReport& report,
                                       unsigned kindAt = HEARD_KIND_AT);
    // "C".
    [[nodiscard]] static bool readSuggestPass(const std::string& text, SaySuggestPass& pass,
                                              unsigned kindAt = HEARD_KIND_AT);
    // "F".
    [[nodiscard]] static bool readFreeKickAdvice(const std::string& text, unsigned& advice,
                                                 unsigned kindAt = HEARD_KIND_AT);
    // "R": empties `objects` and fills it with the groups of three characters behind the
    // kind, up to the closing quote (or the text's end); a last group of fewer than three
    // characters ends the list. Any group with a character outside the alphabet fails the
    // whole list and leaves `objects` empty. Indices above 21 are delivered as read.
    [[nodiscard]] static bool readRadar(const std::string& text,
                                        std::vector<SayRadarObject>& objects,
                                        unsigned kindAt = HEARD_KIND_AT);
    // "Z".
    [[nodiscard]] static bool readRoutineBall(const std::string& text, SayRoutineBall& ball,
                                              unsigned kindAt = HEARD_KIND_AT);
    // "W": empties `vectors` and fills it with the five plan vectors (a magnitude of 19.75
    // meaning no player); characters behind them are not read.
    [[nodiscard]] static bool readPlanFive(const std::string& text, std::vector<Vector>& vectors,
                                           unsigned kindAt = HEARD_KIND_AT);

private:
    static bool writeBallReport(char kind, const Point& position, float speed, float direction,
                                unsigned receiver, std::string& out);
};

#endif
