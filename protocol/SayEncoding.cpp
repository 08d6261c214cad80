#include "protocol/SayEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "foundation/Assert.h"
#include "foundation/Basics.h"
#include "foundation/Degree.h"
#include "foundation/Logger.h"

namespace
{

constexpr char ALPHABET[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-().+*/?<>_";
constexpr unsigned ALPHABET_SIZE = sizeof(ALPHABET) - 1;
static_assert(ALPHABET_SIZE == SayEncoding::BASE, "the say alphabet has 73 characters");

// Digit value of every byte, CHAR_NOT_FOUND for bytes outside the alphabet.
struct DigitTable
{
    std::array<unsigned, 256> value{};
    constexpr DigitTable()
    {
        for (unsigned i = 0; i < 256; ++i)
            value[i] = SayEncoding::CHAR_NOT_FOUND;
        for (unsigned i = 0; i < ALPHABET_SIZE; ++i)
            value[static_cast<unsigned char>(ALPHABET[i])] = i;
    }
};
constexpr DigitTable DIGITS;

// Position grid: 0.2 m steps from x = -53 and y = -35; 530 columns per row.
constexpr unsigned POSITION_COLUMNS = 530;
constexpr unsigned POSITION_X_MAX = 529;
constexpr unsigned POSITION_Y_MAX = 349;

// Velocity: direction code 0..1259 (1/3.5 degree) plus 1440 per hundredth of speed.
constexpr unsigned VELOCITY_DIR_STEPS = 1440;
constexpr unsigned VELOCITY_DIR_MAX = 1259;
constexpr unsigned VELOCITY_SPEED_MAX = 270;

// Radar: 10800 per player index, 180 per half metre, one per 2 degrees.
constexpr unsigned RADAR_MAX_INDEX = 21;
constexpr unsigned RADAR_PER_INDEX = 10800;
constexpr unsigned RADAR_PER_DIST = 180;
constexpr unsigned RADAR_DIR_MAX = 179;
constexpr float RADAR_MAX_DIST = 29.5f;

// Plan: vector 0 takes 270 direction steps per quarter metre; vectors 1 to 4 take 14
// direction steps per quarter metre and 80 quarter metres, 1120 codes in all.
constexpr unsigned PLAN_FIRST_DIR_STEPS = 270;
constexpr unsigned PLAN_FIRST_DIR_OFFSET = 45;
constexpr unsigned PLAN_OTHER_DIR_STEPS = 14;
constexpr unsigned PLAN_OTHER_MAG_MAX = 79;
constexpr std::uint64_t PLAN_OTHER_CODES = 1120;

constexpr std::uint64_t power(std::uint64_t base, unsigned exponent)
{
    std::uint64_t result = 1;
    for (unsigned i = 0; i < exponent; ++i)
        result *= base;
    return result;
}
// Largest code of vector 0 that keeps the whole plan, whatever vectors 1 to 4 hold, within
// nine base-72 digits.
constexpr std::uint64_t PLAN_FIRST_CODE_MAX =
    power(SayEncoding::PLAN_BASE, SayEncoding::PLAN_LENGTH) / power(PLAN_OTHER_CODES, 4) - 1;

// Direction folded into [0, 360) degrees. A tiny negative angle can round up to 360 in
// single precision; it is the direction 0.
float foldAngle(float dir)
{
    const float folded = Degree::absoluteAngle(dir);
    return folded >= 360.0f ? 0.0f : folded;
}

// floor of a float argument, held within [0, max] (a negative one gives 0).
unsigned floorCode(float value, unsigned max)
{
    const float floored = std::floor(value);
    if (!(floored > 0.0f))
        return 0;
    if (floored >= static_cast<float>(max))
        return max;
    return static_cast<unsigned>(floored);
}

} // namespace

const std::string SayEncoding::sayCodeKey(ALPHABET);

unsigned SayEncoding::getCharNum(char c)
{
    return DIGITS.value[static_cast<unsigned char>(c)];
}

bool SayEncoding::fits(const std::string& text, unsigned offset, unsigned length)
{
    return offset <= text.size() && text.size() - offset >= length;
}

void SayEncoding::appendField(unsigned v, std::string& out)
{
    v = std::min(v, FIELD_MAX);
    out += ALPHABET[v % BASE];
    out += ALPHABET[(v / BASE) % BASE];
    out += ALPHABET[v / (BASE * BASE)];
}

bool SayEncoding::readField(const std::string& text, unsigned offset, unsigned& v)
{
    if (!fits(text, offset, FIELD_LENGTH))
        return false;
    const unsigned d0 = getCharNum(text[offset]);
    const unsigned d1 = getCharNum(text[offset + 1]);
    const unsigned d2 = getCharNum(text[offset + 2]);
    if (d0 == CHAR_NOT_FOUND || d1 == CHAR_NOT_FOUND || d2 == CHAR_NOT_FOUND)
        return false;
    v = d0 + BASE * d1 + BASE * BASE * d2;
    return true;
}

bool SayEncoding::encodeObjectPosition(float x, float y, std::string& out)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Cut down to the grid below; x = 53 itself would be column 530, the next row's start.
    unsigned xi = 0;
    if (x > 53.0f)
        xi = POSITION_X_MAX;
    else if (x >= -53.0f)
        xi = floorCode((x + 53.0f) * 5.0f, POSITION_X_MAX);
    // y = 35 itself gives row 350 and reads back as 35.
    unsigned yi = 0;
    if (y > 35.0f)
        yi = POSITION_Y_MAX;
    else if (y >= -35.0f)
        yi = floorCode((y + 35.0f) * 5.0f, POSITION_Y_MAX + 1);
    appendField(xi + POSITION_COLUMNS * yi, out);
    return true;
}

bool SayEncoding::decodeObjectPosition(const std::string& text, unsigned offset, float& x,
                                       float& y)
{
    unsigned v = 0;
    if (!readField(text, offset, v))
        return false;
    x = static_cast<float>(v % POSITION_COLUMNS) / 5.0f - 53.0f;
    y = static_cast<float>(v / POSITION_COLUMNS) / 5.0f - 35.0f;
    return true;
}

bool SayEncoding::encodeObjectVelocity(float speed, float dir, std::string& out)
{
    if (!std::isfinite(speed) || !std::isfinite(dir))
        return false;
    const unsigned d = floorCode(foldAngle(dir) * 3.5f, VELOCITY_DIR_MAX);
    unsigned s = speed > 2.7f ? VELOCITY_SPEED_MAX : floorCode(speed * 100.0f, VELOCITY_SPEED_MAX);
    // 270 hundredths with a direction code above 216 would need a fourth digit: hold the
    // speed at the largest that still fits, so the direction arrives intact.
    s = std::min(s, (FIELD_MAX - d) / VELOCITY_DIR_STEPS);
    appendField(d + VELOCITY_DIR_STEPS * s, out);
    return true;
}

bool SayEncoding::decodeObjectVelocity(const std::string& text, unsigned offset, float& speed,
                                       float& dir)
{
    unsigned v = 0;
    if (!readField(text, offset, v))
        return false;
    dir = static_cast<float>(v % VELOCITY_DIR_STEPS) / 3.5f;
    speed = static_cast<float>(v / VELOCITY_DIR_STEPS) / 100.0f;
    return true;
}

bool SayEncoding::encodeRadarObject(unsigned index, float dist, float dir, std::string& out)
{
    // Only the 22 full players are reported.
    ASSERT(index <= RADAR_MAX_INDEX);
    if (!std::isfinite(dist) || !std::isfinite(dir))
        return false;
    dist = std::min(dist, RADAR_MAX_DIST);
    const unsigned distCode = floorCode(2.0f * dist, 59);
    const unsigned dirCode = floorCode(foldAngle(dir) / 2.0f, RADAR_DIR_MAX);
    appendField(index * RADAR_PER_INDEX + distCode * RADAR_PER_DIST + dirCode, out);
    return true;
}

bool SayEncoding::decodeRadarObject(const std::string& text, unsigned offset, unsigned& index,
                                    float& dist, float& dir)
{
    unsigned v = 0;
    if (!readField(text, offset, v))
        return false;
    index = v / RADAR_PER_INDEX;
    dist = static_cast<float>((v % RADAR_PER_INDEX) / RADAR_PER_DIST) * 0.5f;
    dir = static_cast<float>((v % RADAR_PER_INDEX) % RADAR_PER_DIST) * 2.0f;
    return true;
}

bool SayEncoding::encodeWeight(float w, float min, float max, std::string& out)
{
    if (!std::isfinite(w) || !std::isfinite(min) || !std::isfinite(max))
        return false;
    const float scaled = Basics::reRate(w, min, max, 0.0f, static_cast<float>(FIELD_MAX),
                                        RRM_ASCENDING);
    // Truncated toward zero; the clamp only guards a range given with its ends swapped.
    appendField(floorCode(scaled, FIELD_MAX), out);
    return true;
}

bool SayEncoding::decodeWeight(const std::string& text, unsigned offset, float& w, float min,
                               float max)
{
    unsigned v = 0;
    if (!readField(text, offset, v))
        return false;
    w = Basics::reRate(static_cast<float>(v), 0.0f, static_cast<float>(FIELD_MAX), min, max,
                       RRM_ASCENDING);
    return true;
}

void SayEncoding::encodeNumber(unsigned n, std::string& out)
{
    out += ALPHABET[std::min(n, BASE - 1)];
}

bool SayEncoding::decodeNumber(const std::string& text, unsigned offset, unsigned& n)
{
    if (!fits(text, offset, 1))
        return false;
    const unsigned value = getCharNum(text[offset]);
    if (value == CHAR_NOT_FOUND)
        return false;
    n = value;
    return true;
}

bool SayEncoding::encodeWMSend(const std::vector<Vector>& vectors, std::string& out)
{
    if (vectors.size() != PLAN_VECTORS)
        *logger.mainLog << "ERROR : THIS FUNCTION ONLY IS FOR 5 POSITIONS" << std::endl;
    ASSERT(vectors.size() == PLAN_VECTORS);
    for (const Vector& v : vectors)
        if (!std::isfinite(v.getMagnitude()) || !std::isfinite(v.getDirection()))
            return false;

    // Vector 0: direction 45..314 whole degrees; its magnitude is held so that the plan
    // stays within nine digits.
    const Vector& first = vectors[0];
    const unsigned firstDir =
        floorCode(foldAngle(first.getDirection()) - static_cast<float>(PLAN_FIRST_DIR_OFFSET),
                  PLAN_FIRST_DIR_STEPS - 1);
    const unsigned firstMagMax =
        static_cast<unsigned>((PLAN_FIRST_CODE_MAX - firstDir) / PLAN_FIRST_DIR_STEPS);
    const unsigned firstMag = floorCode(4.0f * first.getMagnitude(), firstMagMax);
    std::uint64_t plan = firstMag * PLAN_FIRST_DIR_STEPS + firstDir;

    // Vectors 1 to 4: a magnitude of 20 m or more is held at the largest code, 19.75 m,
    // which the reader takes for an absent vector.
    for (unsigned k = 1; k < PLAN_VECTORS; ++k)
    {
        const unsigned mag = floorCode(4.0f * vectors[k].getMagnitude(), PLAN_OTHER_MAG_MAX);
        const unsigned dir = floorCode(vectors[k].getDirection() / 2.0f, PLAN_OTHER_DIR_STEPS - 1);
        plan = plan * PLAN_OTHER_CODES + mag * PLAN_OTHER_DIR_STEPS + dir;
    }

    for (unsigned k = 0; k < PLAN_LENGTH; ++k)
    {
        out += ALPHABET[plan % PLAN_BASE];
        plan /= PLAN_BASE;
    }
    return true;
}

bool SayEncoding::decodeWMSend(const std::string& text, std::vector<Vector>& vectors,
                               unsigned offset)
{
    vectors.clear();
    if (!fits(text, offset, PLAN_LENGTH))
        return false;
    std::uint64_t plan = 0;
    for (unsigned k = PLAN_LENGTH; k-- > 0;)
    {
        const unsigned digit = getCharNum(text[offset + k]);
        if (digit >= PLAN_BASE)
            return false;
        plan = plan * PLAN_BASE + digit;
    }

    vectors.resize(PLAN_VECTORS);
    for (unsigned k = PLAN_VECTORS - 1; k >= 1; --k)
    {
        const unsigned code = static_cast<unsigned>(plan % PLAN_OTHER_CODES);
        vectors[k].setAsPolar(static_cast<float>(code / PLAN_OTHER_DIR_STEPS) * 0.25f,
                              static_cast<float>(code % PLAN_OTHER_DIR_STEPS) * 2.0f);
        plan /= PLAN_OTHER_CODES;
    }
    vectors[0].setAsPolar(static_cast<float>(plan / PLAN_FIRST_DIR_STEPS) * 0.25f,
                          static_cast<float>(plan % PLAN_FIRST_DIR_STEPS + PLAN_FIRST_DIR_OFFSET));
    return true;
}
