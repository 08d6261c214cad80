/*
 * Composes and parses the say messages of teammates: one kind character, then fields packed by
 * SayEncoding. Each writer empties its output first and leaves it empty when it returns false. The
 * readers take the position of the kind character and add field offsets to it, but do not compare
 * the character itself, so the caller picks the reader by kindOf. Field order in a writer and
 * offsets in its reader must change together.
 */
#include "protocol/SayLayout.h"

#include "protocol/SayEncoding.h"

// A position past the end gives NUL, so an empty or short text needs no check beforehand.
char SayLayout::kindOf(const std::string& text, unsigned kindAt)
{
    return kindAt < text.size() ? text[kindAt] : '\0';
}

// Shared body of the pass-like messages: kind, three characters of position, three of velocity and
// one of receiver, eight in all. readPass depends on this order.
bool SayLayout::writeBallReport(char kind, const Point& position, float speed, float direction,
                                unsigned receiver, std::string& out)
{
    out.clear();
    out += kind;
    if (!SayEncoding::encodeObjectPosition(position.x, position.y, out) ||
        !SayEncoding::encodeObjectVelocity(speed, direction, out))
    {
        // The position may already be appended when the velocity is refused, so the partial
        // message is dropped.
        out.clear();
        return false;
    }
    SayEncoding::encodeNumber(receiver, out);
    return true;
}

bool SayLayout::writeBeforePass(const Point& ball, float speed, float direction,
                                unsigned receiver, std::string& out)
{
    return writeBallReport(KIND_BEFORE_PASS, ball, speed, direction, receiver, out);
}

// Goes out under the same kind as writeBeforePass, with the last digit holding 0 or the tackle
// shift. readPass hands that digit back as the receiver, unsplit.
bool SayLayout::writeBallIntoOurArea(const Point& ball, float speed, float direction, bool tackled,
                                     std::string& out)
{
    return writeBallReport(KIND_BEFORE_PASS, ball, speed, direction, tackled ? PASS_TACKLE_SHIFT : 0, out);
}

bool SayLayout::writeBeforePassRelated(const Point& offset, float speed, float direction,
                                       unsigned receiver, std::string& out)
{
    return writeBallReport(KIND_BEFORE_PASS_RELATED, offset, speed, direction, receiver, out);
}

bool SayLayout::writeBeforeThroughPass(const Point& target, float speed, float direction,
                                       unsigned receiver, std::string& out)
{
    return writeBallReport(KIND_BEFORE_THROUGH_PASS, target, speed, direction, receiver, out);
}

// The weight is clamped into the suggest range before scaling, and readSuggestPass must use the
// same two limits to recover it.
bool SayLayout::writeSuggestPass(float speed, float direction, float weight, unsigned receiver,
                                 std::string& out)
{
    out.clear();
    out += KIND_SUGGEST_PASS;
    if (!SayEncoding::encodeObjectVelocity(speed, direction, out) ||
        !SayEncoding::encodeWeight(weight, SUGGEST_WEIGHT_MIN, SUGGEST_WEIGHT_MAX, out))
    {
        out.clear();
        return false;
    }
    SayEncoding::encodeNumber(receiver, out);
    return true;
}

void SayLayout::writeFreeKickAdvice(unsigned advice, std::string& out)
{
    out.clear();
    out += KIND_FREE_KICK_ADVICE;
    SayEncoding::encodeNumber(advice, out);
}

// Each object adds three characters, without a stored count; the reader derives the number from
// the text's length. An index above 21 stops the process instead of returning false.
bool SayLayout::writeRadar(const SayRadarObject* objects, unsigned count, std::string& out)
{
    out.clear();
    if (objects == nullptr || count == 0 || count > RADAR_MAX_OBJECTS)
        return false;
    out += KIND_RADAR;
    for (unsigned k = 0; k < count; ++k)
    {
        const SayRadarObject& object = objects[k];
        if (!SayEncoding::encodeRadarObject(object.index, object.distance, object.direction, out))
        {
            out.clear();
            return false;
        }
    }
    return true;
}

bool SayLayout::writeRoutineBall(const Point& ball, float speed, float direction,
                                 unsigned interceptNum, bool senderCanKick, unsigned planStatus,
                                 std::string& out)
{
    out.clear();
    out += KIND_ROUTINE_BALL;
    if (!SayEncoding::encodeObjectPosition(ball.x, ball.y, out) ||
        !SayEncoding::encodeObjectVelocity(speed, direction, out))
    {
        out.clear();
        return false;
    }
    // One digit carries both the flag and the number. interceptNum must stay below the shift, or
    // the reader sees a sender that can kick, and the sum must not pass 72, where encodeNumber
    // holds it.
    SayEncoding::encodeNumber(senderCanKick ? interceptNum + ROUTINE_CAN_KICK_SHIFT : interceptNum,
                              out);
    SayEncoding::encodeNumber(planStatus, out);
    return true;
}

// Returns false only for a non-finite vector; a count other than five stops the process in the
// encoder.
bool SayLayout::writePlanFive(const std::vector<Vector>& vectors, std::string& out)
{
    out.clear();
    out += KIND_PLAN_FIVE;
    if (!SayEncoding::encodeWMSend(vectors, out))
    {
        out.clear();
        return false;
    }
    return true;
}

bool SayLayout::readPass(const std::string& text, SayPassReport& report, unsigned kindAt)
{
    // Decoded into a local so that a failure in a later field leaves the caller's report
    // untouched.
    SayPassReport read;
    if (!SayEncoding::decodeObjectPosition(text, kindAt + PASS_POSITION_AT, read.position.x,
                                           read.position.y) ||
        !SayEncoding::decodeObjectVelocity(text, kindAt + PASS_VELOCITY_AT, read.speed,
                                           read.direction) ||
        !SayEncoding::decodeNumber(text, kindAt + PASS_RECEIVER_AT, read.receiver))
        return false;
    report = read;
    return true;
}

bool SayLayout::readSuggestPass(const std::string& text, SaySuggestPass& pass, unsigned kindAt)
{
    SaySuggestPass read;
    if (!SayEncoding::decodeObjectVelocity(text, kindAt + SUGGEST_VELOCITY_AT, read.speed,
                                           read.direction) ||
        !SayEncoding::decodeWeight(text, kindAt + SUGGEST_WEIGHT_AT, read.weight,
                                   SUGGEST_WEIGHT_MIN, SUGGEST_WEIGHT_MAX) ||
        !SayEncoding::decodeNumber(text, kindAt + SUGGEST_RECEIVER_AT, read.receiver))
        return false;
    pass = read;
    return true;
}

bool SayLayout::readFreeKickAdvice(const std::string& text, unsigned& advice, unsigned kindAt)
{
    // A single field needs no local copy, since decodeNumber leaves advice alone on failure.
    return SayEncoding::decodeNumber(text, kindAt + FREE_KICK_ADVICE_AT, advice);
}

bool SayLayout::readRadar(const std::string& text, std::vector<SayRadarObject>& objects,
                          unsigned kindAt)
{
    objects.clear();
    if (kindAt >= text.size())
        return false;
    // The list ends at the closing quote of a heard text.
    std::size_t end = text.size();
    // The length check keeps a lone kind character from being taken for the quote.
    if (end > kindAt + 1 && text[end - 1] == '"')
        --end;
    // Two objects with the kind at 0 and a closing quote make 8 characters: end is 7, and objects
    // are read at 1 and 4. A remainder shorter than an object is ignored, and a bare kind succeeds
    // with an empty list.
    for (std::size_t at = kindAt + RADAR_FIRST_AT; at + RADAR_OBJECT_LENGTH <= end;
         at += RADAR_OBJECT_LENGTH)
    {
        SayRadarObject object;
        if (!SayEncoding::decodeRadarObject(text, static_cast<unsigned>(at), object.index,
                                            object.distance, object.direction))
        {
            objects.clear();
            return false;
        }
        objects.push_back(object);
    }
    return true;
}

bool SayLayout::readRoutineBall(const std::string& text, SayRoutineBall& ball, unsigned kindAt)
{
    SayRoutineBall read;
    unsigned number = 0;
    if (!SayEncoding::decodeObjectPosition(text, kindAt + ROUTINE_POSITION_AT, read.position.x,
                                           read.position.y) ||
        !SayEncoding::decodeObjectVelocity(text, kindAt + ROUTINE_VELOCITY_AT, read.speed,
                                           read.direction) ||
        !SayEncoding::decodeNumber(text, kindAt + ROUTINE_NUMBER_AT, number) ||
        !SayEncoding::decodeNumber(text, kindAt + ROUTINE_PLAN_STATUS_AT, read.planStatus))
        return false;
    // Undoes the sum made in writeRoutineBall: the shift plus 3 reads back as true and 3.
    read.senderCanKick = number >= ROUTINE_CAN_KICK_SHIFT;
    read.interceptNum = read.senderCanKick ? number - ROUTINE_CAN_KICK_SHIFT : number;
    ball = read;
    return true;
}

// The vectors are emptied even when decoding fails. Absent ones still come back, at
// PLAN_ABSENT_MAGNITUDE, so the caller has to test for them.
bool SayLayout::readPlanFive(const std::string& text, std::vector<Vector>& vectors,
                             unsigned kindAt)
{
    return SayEncoding::decodeWMSend(text, vectors, kindAt + PLAN_VECTORS_AT);
}
