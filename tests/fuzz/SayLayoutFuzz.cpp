// Feeds arbitrary bytes to the say-message readers as a heard text, and the same bytes taken
// as numbers to the encoders: no input may crash them or read outside the text, a reader
// succeeds only on a long enough text of alphabet characters, and every encoded field stays
// within the alphabet and decodes again.
#include "protocol/SayEncoding.h"
#include "protocol/SayLayout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Tells whether length characters starting at from exist and all belong to the alphabet. A length
// of 0 passes as long as from is not past the end.
bool inAlphabet(const std::string& text, std::size_t from, std::size_t length)
{
    // Testing from first keeps the subtraction from wrapping, and subtracting instead of adding
    // from and length avoids an overflow in the sum.
    if (from > text.size() || text.size() - from < length)
        return false;
    for (std::size_t i = from; i < from + length; ++i)
        if (SayEncoding::getCharNum(text[i]) == SayEncoding::CHAR_NOT_FOUND)
            return false;
    return true;
}

// Offers one text to every reader, with the kind character expected at kindAt. The alphabet checks
// start one character later and cover one less than the full length, because the kind character is
// not part of the encoded fields.
void readAll(const std::string& text, unsigned kindAt)
{
    SayPassReport pass;
    if (SayLayout::readPass(text, pass, kindAt))
        check(inAlphabet(text, kindAt + 1, SayLayout::PASS_LENGTH - 1));
    SaySuggestPass suggest;
    if (SayLayout::readSuggestPass(text, suggest, kindAt))
        check(inAlphabet(text, kindAt + 1, SayLayout::SUGGEST_LENGTH - 1));
    unsigned advice = 0;
    if (SayLayout::readFreeKickAdvice(text, advice, kindAt))
        check(advice < SayEncoding::BASE);
    SayRoutineBall ball;
    if (SayLayout::readRoutineBall(text, ball, kindAt))
        check(inAlphabet(text, kindAt + 1, SayLayout::ROUTINE_LENGTH - 1));
    std::vector<Vector> plan;
    // The plan is either complete or empty: a failed read must not leave some of its vectors
    // behind.
    if (SayLayout::readPlanFive(text, plan, kindAt))
        check(plan.size() == SayEncoding::PLAN_VECTORS);
    else
        check(plan.empty());
    std::vector<SayRadarObject> radar;
    if (SayLayout::readRadar(text, radar, kindAt))
    {
        // Works out the object count independently of the reader. With kindAt 0 and 8 characters
        // ending in a quote, end becomes 7 and (7 - 0 - 1) / 3 gives 2 objects. The first half of
        // the condition keeps the kind character from being taken for the closing quote.
        std::size_t end = text.size();
        if (end > kindAt + 1 && text[end - 1] == '"')
            --end;
        check(radar.size() == (end - kindAt - 1) / 3);
        check(inAlphabet(text, kindAt + 1, radar.size() * 3));
    }
    else
        check(radar.empty());
    (void)SayLayout::kindOf(text, kindAt);
}

// Reads the i-th float of the input, or 0 when the bytes run out: 10 bytes hold floats 0 and 1,
// and float 2 reads as 0. memcpy is used because the input need not be aligned for float. Any bit
// pattern can result, including NaN and infinity.
float floatAt(const uint8_t* data, size_t size, size_t i)
{
    float value = 0.0f;
    if (size >= (i + 1) * sizeof value)
        std::memcpy(&value, data + i * sizeof value, sizeof value);
    return value;
}

void encodeAll(const uint8_t* data, size_t size)
{
    const float a = floatAt(data, size, 0);
    const float b = floatAt(data, size, 1);
    const float c = floatAt(data, size, 2);
    const bool finite = std::isfinite(a) && std::isfinite(b);
    float x = 0, y = 0;
    unsigned index = 0;

    std::string out;
    // Success must match finiteness exactly: refusing a finite pair is as much a failure as
    // encoding a NaN.
    check(SayEncoding::encodeObjectPosition(a, b, out) == finite);
    check(out.size() == (finite ? 3u : 0u) && inAlphabet(out, 0, out.size()));
    check(!finite || SayEncoding::decodeObjectPosition(out, 0, x, y));

    out.clear();
    check(SayEncoding::encodeObjectVelocity(a, b, out) == finite);
    check(out.size() == (finite ? 3u : 0u) && inAlphabet(out, 0, out.size()));
    if (finite)
    {
        check(SayEncoding::decodeObjectVelocity(out, 0, x, y));
        // The bounds hold for any finite input, however large or negative, so out-of-range values
        // must have been brought into range. The direction stays below 360, which would repeat 0.
        check(x >= 0.0f && x <= 2.7f && y >= 0.0f && y < 360.0f);
    }

    out.clear();
    // The index runs from 0 to 21 and must come back unchanged, while the two decoded floats are
    // not compared.
    check(SayEncoding::encodeRadarObject(static_cast<unsigned>(size % 22), a, b, out) == finite);
    check(!finite || (SayEncoding::decodeRadarObject(out, 0, index, x, y) && index == size % 22));

    out.clear();
    const bool weightFinite = finite && std::isfinite(c);
    check(SayEncoding::encodeWeight(a, b, c, out) == weightFinite);
    check(out.size() == (weightFinite ? 3u : 0u) && inAlphabet(out, 0, out.size()));

    std::vector<Vector> vectors(SayEncoding::PLAN_VECTORS);
    bool planFinite = true;
    for (unsigned k = 0; k < SayEncoding::PLAN_VECTORS; ++k)
    {
        // Floats 0 to 2 are used above, so the pairs start at 3: vector 0 takes floats 3 and 4,
        // vector 1 takes 5 and 6.
        vectors[k].setAsPolar(floatAt(data, size, 2 * k + 3), floatAt(data, size, 2 * k + 4));
        // Finiteness is judged on the finished vector, not on the raw floats, because that is what
        // the encoder receives. One bad vector must make it refuse the whole plan.
        planFinite = planFinite && std::isfinite(vectors[k].getMagnitude()) &&
                     std::isfinite(vectors[k].getDirection());
    }
    out.clear();
    check(SayEncoding::encodeWMSend(vectors, out) == planFinite);
    check(out.size() == (planFinite ? SayEncoding::PLAN_LENGTH : 0u));
    std::vector<Vector> read;
    check(!planFinite || SayEncoding::decodeWMSend(out, read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The same text is read at both kind positions, since a reader's bounds depend on where the
    // kind character stands.
    readAll(text, SayLayout::HEARD_KIND_AT);
    readAll(text, SayLayout::SAY_KIND_AT);
    encodeAll(data, size);
    return 0;
}
