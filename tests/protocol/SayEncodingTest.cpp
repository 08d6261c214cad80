/*
 * Pins down the compact text coding of positions, velocities, radar objects, weights, small
 * numbers and five-vector plans. Most fields are three characters holding a number in base 73,
 * where a digit is the character's place in sayCodeKey; a plan takes nine characters in base 72.
 * Encoders append to a string, and those that take floats return false on non-finite input;
 * decoders read at an offset and return false on text they cannot use. Finite values outside a
 * range are clamped, but a radar index above 21 or a plan without five vectors ends the process.
 */
#include "protocol/SayEncoding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Number held by a three-character field, read independently of the decoders.
unsigned fieldValue(const std::string& field)
{
    // The lowest digit comes first, with weights 1, 73 and 73 squared: dxh is 13 + 73 * 33 + 5329
    // * 17 = 93015. The field must hold three alphabet characters, since any other gives ~0u,
    // which would wrap in the sum.
    return SayEncoding::getCharNum(field[0]) + 73 * SayEncoding::getCharNum(field[1]) +
           5329 * SayEncoding::getCharNum(field[2]);
}

bool allInAlphabet(const std::string& text)
{
    for (char c : text)
        if (SayEncoding::getCharNum(c) == SayEncoding::CHAR_NOT_FOUND)
            return false;
    return true;
}

std::string position(float x, float y)
{
    std::string out;
    EXPECT_TRUE(SayEncoding::encodeObjectPosition(x, y, out));
    return out;
}

std::string velocity(float speed, float dir)
{
    std::string out;
    EXPECT_TRUE(SayEncoding::encodeObjectVelocity(speed, dir, out));
    return out;
}

// Each row is a magnitude and a direction in degrees. Taking the array by reference keeps its size
// in the type, so an array of another size does not compile.
std::vector<Vector> polarVectors(const float (&polar)[5][2])
{
    std::vector<Vector> vectors(5);
    for (unsigned k = 0; k < 5; ++k)
        vectors[k].setAsPolar(polar[k][0], polar[k][1]);
    return vectors;
}

} // namespace

TEST(SayEncodingTest, AlphabetGivesEachCharacterItsPosition)
{
    ASSERT_EQ(SayEncoding::sayCodeKey.size(), 73u);
    // The order of the characters is the code itself, so moving one changes the meaning of texts
    // that use it. Digits take 0 to 9, small letters 10 to 35, capitals 36 to 61 and the signs 62
    // to 72.
    EXPECT_EQ(SayEncoding::sayCodeKey,
              "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-().+*/?<>_");
    for (unsigned i = 0; i < SayEncoding::sayCodeKey.size(); ++i)
        EXPECT_EQ(SayEncoding::getCharNum(SayEncoding::sayCodeKey[i]), i) << "position " << i;
    EXPECT_EQ(SayEncoding::getCharNum('a'), 10u);
    EXPECT_EQ(SayEncoding::getCharNum('A'), 36u);
    EXPECT_EQ(SayEncoding::getCharNum('-'), 62u);
    EXPECT_EQ(SayEncoding::getCharNum('_'), 72u);
}

TEST(SayEncodingTest, CharactersOutsideTheAlphabetHaveNoDigitValue)
{
    // Where char is signed, \x80 and \xff are negative, so a lookup must not index a table with
    // them directly. The quote must stay outside because it closes the text of a say message.
    const char outside[] = {' ', '"', '\0', '!', ',', ':', '\\', '\n', '\x7f', '\x80', '\xff'};
    for (char c : outside)
        EXPECT_EQ(SayEncoding::getCharNum(c), ~0u) << "character code " << int(c);
}

TEST(SayEncodingTest, WritesAndReadsKnownCodes)
{
    // The origin lies 53 / 0.2 = 265 steps along x and 35 / 0.2 = 175 along y, and 265 + 530 * 175
    // = 93015.
    EXPECT_EQ(position(0.0f, 0.0f), "dxh");
    EXPECT_EQ(fieldValue("dxh"), 93015u);
    EXPECT_EQ(position(-60.0f, -40.0f), "000");
    // Speed in hundredths times 1440, plus the direction in steps of 1/3.5 degree: 150 * 1440 +
    // 315 = 216315.
    EXPECT_EQ(velocity(1.5f, 90.0f), "gHE");
    EXPECT_EQ(fieldValue("gHE"), 216315u);
    EXPECT_EQ(velocity(1.5f, -90.0f), velocity(1.5f, 270.0f));

    std::string radar;
    // The distance is cut to 14 halves and the direction to 22 steps of 2 degrees: 12 * 10800 + 14
    // * 180 + 22 = 132142. That is why it reads back below as 12, 7 and 44.
    ASSERT_TRUE(SayEncoding::encodeRadarObject(12, 7.3f, 45.0f, radar));
    EXPECT_EQ(radar, "cWo");
    EXPECT_EQ(fieldValue(radar), 132142u);

    struct WeightCase
    {
        float w;
        const char* code;
        float readBack;
    };
    // The range is spread over 0 to 389016. 50 lies halfway from -50 to 150, so its code is
    // 194508, or 36 * (1 + 73 + 5329), hence AAA. Weights outside are held at the nearer end.
    const WeightCase weights[] = {{50.0f, "AAA", 50.0f},
                                  {-50.0f, "000", -50.0f},
                                  {-80.0f, "000", -50.0f},
                                  {150.0f, "___", 150.0f},
                                  {1000.0f, "___", 150.0f}};
    for (const WeightCase& c : weights)
    {
        std::string out;
        ASSERT_TRUE(SayEncoding::encodeWeight(c.w, -50.0f, 150.0f, out)) << "weight " << c.w;
        EXPECT_EQ(out, c.code) << "weight " << c.w;
        float w = 0.0f;
        ASSERT_TRUE(SayEncoding::decodeWeight(out, 0, w, -50.0f, 150.0f));
        EXPECT_FLOAT_EQ(w, c.readBack) << "weight " << c.w;
    }
    EXPECT_EQ(fieldValue("___"), SayEncoding::FIELD_MAX);

    // x and y start at 1 so that a decoder that wrote nothing could not pass for one that read 0.
    float x = 1, y = 1, speed = 0, dir = 0, dist = 0;
    unsigned index = 0;
    ASSERT_TRUE(SayEncoding::decodeObjectPosition("dxh", 0, x, y));
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    ASSERT_TRUE(SayEncoding::decodeObjectPosition("000", 0, x, y));
    EXPECT_FLOAT_EQ(x, -53.0f);
    EXPECT_FLOAT_EQ(y, -35.0f);
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity("gHE", 0, speed, dir));
    EXPECT_FLOAT_EQ(speed, 1.5f);
    EXPECT_FLOAT_EQ(dir, 90.0f);
    ASSERT_TRUE(SayEncoding::decodeRadarObject("cWo", 0, index, dist, dir));
    EXPECT_EQ(index, 12u);
    EXPECT_FLOAT_EQ(dist, 7.0f);
    EXPECT_FLOAT_EQ(dir, 44.0f);
}

TEST(SayEncodingTest, EncodersAppendToTheText)
{
    std::string out = "Z";
    ASSERT_TRUE(SayEncoding::encodeObjectPosition(0.0f, 0.0f, out));
    ASSERT_TRUE(SayEncoding::encodeObjectVelocity(1.5f, 90.0f, out));
    SayEncoding::encodeNumber(3, out);
    EXPECT_EQ(out, "ZdxhgHE3");
    // Z and the position take four characters, so the velocity starts at offset 4.
    float speed = 0, dir = 0;
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity(out, 4, speed, dir));
    EXPECT_FLOAT_EQ(speed, 1.5f);
}

TEST(SayEncodingTest, PositionIsCutToTheGridAndClampedIntoTheField)
{
    struct Case
    {
        float x, y;
        float readX, readY;
    };
    // Cells are 0.2 wide and numbered 0 to 529 along x. Without the limit, x = 53 would be cell
    // 530, which is the same number as cell 0 of the next y row. y = 35 has a row of its own, 350,
    // while 36 goes to row 349 and reads back as 34.8.
    const Case cases[] = {
        {53.0f, 0.0f, 52.8f, 0.0f},     // x = 53 stays in its row
        {60.0f, 0.0f, 52.8f, 0.0f},     //
        {53.0f, -35.0f, 52.8f, -35.0f}, // the last column of the first row
        {53.0f, 34.8f, 52.8f, 34.8f},   //
        {52.99f, 10.0f, 52.8f, 10.0f},  //
        {-53.0f, 0.0f, -53.0f, 0.0f},   //
        {-53.01f, 0.0f, -53.0f, 0.0f},  //
        {0.0f, 35.0f, 0.0f, 35.0f},     // exactly 35 reads back as 35
        {0.0f, 36.0f, 0.0f, 34.8f},     //
        {53.0f, 35.0f, 52.8f, 35.0f},   //
        {0.0f, -35.0f, 0.0f, -35.0f},   //
        {0.0f, -1000.0f, 0.0f, -35.0f}, //
        {0.19f, 0.39f, 0.0f, 0.2f},     // cut down, not rounded
        {-0.1f, -0.1f, -0.2f, -0.2f},   //
        {FLT_MAX, -FLT_MAX, 52.8f, -35.0f},
    };
    for (const Case& c : cases)
    {
        const std::string code = position(c.x, c.y);
        ASSERT_EQ(code.size(), 3u) << "(" << c.x << ", " << c.y << ")";
        ASSERT_TRUE(allInAlphabet(code));
        float x = 0, y = 0;
        ASSERT_TRUE(SayEncoding::decodeObjectPosition(code, 0, x, y));
        EXPECT_NEAR(x, c.readX, 1e-4) << "(" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(y, c.readY, 1e-4) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(SayEncodingTest, EveryGridPositionRoundTrips)
{
    // Each x cell is tried with every seventh y row; 350 is a multiple of 7, so the edge is
    // included. There y is 35.1, past the field, and must land in row 349.
    for (int yi = 0; yi <= 350; yi += 7)
        for (int xi = 0; xi <= 529; ++xi)
        {
            // The middle of the cell keeps float rounding away from the grid line.
            const float x = (xi + 0.5f) / 5.0f - 53.0f;
            const float y = (yi + 0.5f) / 5.0f - 35.0f;
            const std::string code = position(x, y);
            EXPECT_EQ(fieldValue(code), unsigned(xi + 530 * (yi == 350 ? 349 : yi)))
                << "cell " << xi << ", " << yi;
            float rx = 0, ry = 0;
            ASSERT_TRUE(SayEncoding::decodeObjectPosition(code, 0, rx, ry));
            // The decoder returns the lower corner of the cell. The added 0.01 keeps a value
            // rounded to just below the grid line from falling into the cell before.
            EXPECT_EQ(position(rx + 0.01f, ry + 0.01f), code) << "cell " << xi << ", " << yi;
        }
}

TEST(SayEncodingTest, VelocityRoundTripsToHundredthsAndDirectionSteps)
{
    const float speeds[] = {0.0f, 0.01f, 0.5f, 1.0f, 1.234f, 2.0f, 2.69f};
    for (float speed : speeds)
        for (float dir = -180.0f; dir < 360.0f; dir += 7.3f)
        {
            float s = -1, d = -1;
            ASSERT_TRUE(SayEncoding::decodeObjectVelocity(velocity(speed, dir), 0, s, d));
            // Negative directions come back with 360 added. The code cuts down, so the result lies
            // less than one step, about 0.286 degrees, below the input and not above it; the 1e-3
            // allows for float error.
            const float folded = dir < 0 ? dir + 360.0f : dir;
            EXPECT_FLOAT_EQ(s, std::floor(speed * 100.0f) / 100.0f) << speed << " " << dir;
            EXPECT_GE(d, 0.0f);
            EXPECT_LT(d, 360.0f);
            EXPECT_LE(d, folded + 1e-3f) << speed << " " << dir;
            EXPECT_GT(d, folded - 1.0f / 3.5f - 1e-3f) << speed << " " << dir;
        }
    float s = -1, d = -1;
    // -1e-7 + 360 rounds to 360 as a float, which would be code 1260, one past the last, yet the
    // result must stay below 360. The negative speed reads back as 0.
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity(velocity(-1.0f, -1e-7f), 0, s, d));
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_GE(d, 0.0f);
    EXPECT_LT(d, 360.0f);
}

// A speed of 2.70 in a direction code above 216 would need a fourth digit: the speed is held
// at 2.69 there so that the direction arrives unchanged.
TEST(SayEncodingTest, LargestSpeedsFitThreeCharactersInEveryDirection)
{
    const float fastSpeeds[] = {2.7f, 2.71f, 3.0f, 100.0f, FLT_MAX};
    for (unsigned code = 0; code <= 1259; ++code)
        for (float speed : fastSpeeds)
        {
            const float dir = (code + 0.5f) / 3.5f;
            const std::string out = velocity(speed, dir);
            ASSERT_EQ(out.size(), 3u);
            ASSERT_TRUE(allInAlphabet(out));
            const unsigned v = fieldValue(out);
            // 270 * 1440 is 388800, which leaves room for direction codes up to 216 before
            // FIELD_MAX, 389016. With code 217 the sum would be too large, so the speed drops to
            // 269.
            EXPECT_LE(v, SayEncoding::FIELD_MAX);
            EXPECT_EQ(v % 1440, code) << "direction code " << code << " speed " << speed;
            EXPECT_EQ(v / 1440, code <= 216 ? 270u : 269u)
                << "direction code " << code << " speed " << speed;
            float s = 0, d = 0;
            ASSERT_TRUE(SayEncoding::decodeObjectVelocity(out, 0, s, d));
            EXPECT_FLOAT_EQ(s, code <= 216 ? 2.70f : 2.69f) << "direction code " << code;
            EXPECT_NEAR(d, code / 3.5f, 1e-3) << "direction code " << code;
        }
    float s = 0, d = 0;
    // 61.9 * 3.5 = 216.65 is cut to 216 and keeps 2.70, while 62 * 3.5 = 217 is the first code to
    // lose a hundredth. -0.1 folds to 359.9, code 1259.
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity(velocity(2.8f, 61.9f), 0, s, d));
    EXPECT_FLOAT_EQ(s, 2.70f);
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity(velocity(2.8f, 62.0f), 0, s, d));
    EXPECT_FLOAT_EQ(s, 2.69f);
    EXPECT_NEAR(d, 62.0f, 1e-3);
    ASSERT_TRUE(SayEncoding::decodeObjectVelocity(velocity(2.8f, -0.1f), 0, s, d));
    EXPECT_FLOAT_EQ(s, 2.69f);
    EXPECT_GT(d, 359.0f);
}

TEST(SayEncodingTest, RadarObjectIsCutAndClamped)
{
    struct Case
    {
        unsigned index;
        float dist, dir;
        float readDist, readDir;
    };
    // Distances are cut to halves, up to 29.5, and directions to even degrees, up to 358: 7.49
    // gives 7 and 91.9 gives 90. A direction of -1 folds to 359 and is then cut to 358.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0.0f, 0.0f},      //
        {21, 29.5f, 359.9f, 29.5f, 358.0f}, // every part at its largest
        {21, 100.0f, 358.0f, 29.5f, 358.0f}, //
        {3, -2.0f, -1.0f, 0.0f, 358.0f},  // negative direction folded first
        {10, 7.49f, 91.9f, 7.0f, 90.0f},  //
        {11, 7.5f, -180.0f, 7.5f, 180.0f},
    };
    for (const Case& c : cases)
    {
        std::string out;
        ASSERT_TRUE(SayEncoding::encodeRadarObject(c.index, c.dist, c.dir, out));
        ASSERT_EQ(out.size(), 3u);
        unsigned index = 99;
        float dist = -1, dir = -1;
        ASSERT_TRUE(SayEncoding::decodeRadarObject(out, 0, index, dist, dir));
        EXPECT_EQ(index, c.index) << "index " << c.index;
        EXPECT_FLOAT_EQ(dist, c.readDist) << "index " << c.index;
        EXPECT_FLOAT_EQ(dir, c.readDir) << "index " << c.index;
    }
}

TEST(SayEncodingDeathTest, RadarIndexAbove21StopsTheProcess)
{
    std::string out;
    // Distance and direction are clamped, but the index is not: 21 is the last one accepted.
    // EXPECT_DEATH runs the call in a child process and matches the pattern against its error
    // output.
    EXPECT_DEATH((void)SayEncoding::encodeRadarObject(22, 1.0f, 0.0f, out),
                 "Assertion failed: .*file SayEncoding, function encodeRadarObject");
}

TEST(SayEncodingTest, WeightRoundTripsWithinItsResolution)
{
    for (float w = -50.0f; w <= 150.0f; w += 3.7f)
    {
        std::string out;
        ASSERT_TRUE(SayEncoding::encodeWeight(w, -50.0f, 150.0f, out));
        float read = 0;
        ASSERT_TRUE(SayEncoding::decodeWeight(out, 0, read, -50.0f, 150.0f));
        // The tolerance is two steps of 200 / 389016, about 0.001 in all, which leaves room for
        // float error beside the loss from coding.
        EXPECT_NEAR(read, w, 200.0f / 389016 * 2) << "weight " << w;
    }
    std::string out;
    // Equal limits leave no width to divide by; the weight 4 must still be accepted and gives code
    // 0.
    ASSERT_TRUE(SayEncoding::encodeWeight(4.0f, 3.0f, 3.0f, out));
    EXPECT_EQ(out, "000");
}

TEST(SayEncodingTest, NumberIsOneCharacterHeldAtTheLargestDigit)
{
    // One digit reaches only 72, so 73 and 100000 are both written as _ and read back as 72.
    const struct
    {
        unsigned n;
        char c;
    } cases[] = {{0, '0'}, {7, '7'}, {11, 'b'}, {22, 'm'}, {38, 'C'}, {72, '_'}, {73, '_'},
                 {100000, '_'}};
    for (const auto& c : cases)
    {
        std::string out;
        SayEncoding::encodeNumber(c.n, out);
        EXPECT_EQ(out, std::string(1, c.c)) << "number " << c.n;
        unsigned n = 0;
        ASSERT_TRUE(SayEncoding::decodeNumber(out, 0, n));
        EXPECT_EQ(n, c.n > 72 ? 72u : c.n);
    }
}

TEST(SayEncodingTest, NonFiniteInputIsRefusedAndNothingIsWritten)
{
    const float bad[] = {NaN, INF, -INF};
    for (float b : bad)
    {
        std::string out = "Q";
        EXPECT_FALSE(SayEncoding::encodeObjectPosition(b, 0.0f, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeObjectPosition(0.0f, b, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeObjectVelocity(b, 0.0f, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeObjectVelocity(1.0f, b, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeRadarObject(1, b, 0.0f, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeRadarObject(1, 1.0f, b, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeWeight(b, -50.0f, 150.0f, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeWeight(0.0f, b, 150.0f, out)) << b;
        EXPECT_FALSE(SayEncoding::encodeWeight(0.0f, -50.0f, b, out)) << b;
        for (unsigned k = 0; k < 5; ++k)
        {
            std::vector<Vector> vectors(5, Vector(1.0f, 1.0f));
            // A single bad vector, in whichever of the five places, must be enough to refuse the
            // whole plan.
            vectors[k] = Vector(b, 1.0f);
            EXPECT_FALSE(SayEncoding::encodeWMSend(vectors, out)) << b << " in vector " << k;
        }
        // Checked after the whole run of refusals: a call that appended part of a field before
        // failing would show here.
        EXPECT_EQ(out, "Q") << b;
    }
}

// Every decoder on a malformed field: a failed decode that leaves its outputs alone.
TEST(SayEncodingTest, MalformedFieldsFailToDecode)
{
    struct Case
    {
        const char* name;
        std::string text;
        unsigned offset;
    };
    // With ~0u, offset + 3 wraps round to 2, so a bounds check written as that sum would let it
    // through. In the last row three characters remain, but the third is the closing quote. The
    // NUL row needs its explicit length, or the text would end after two characters.
    const Case cases[] = {
        {"empty text", "", 0},
        {"one character", "d", 0},
        {"two characters", "dx", 0},
        {"field cut by the end", "Adxh", 2},
        {"offset at the end", "dxh", 3},
        {"offset past the end", "dxh", 4},
        {"largest offset", "dxh", ~0u},
        {"blank first", " xh", 0},
        {"quote second", "d\"h", 0},
        {"NUL third", std::string("dx\0", 3), 0},
        {"comma", "dx,", 0},
        {"high byte", "d\xc3h", 0},
        {"closing quote of a short message", "\"Adx\"", 2},
    };
    for (const Case& c : cases)
    {
        float a = 7.0f, b = 8.0f;
        unsigned n = 9;
        EXPECT_FALSE(SayEncoding::decodeObjectPosition(c.text, c.offset, a, b)) << c.name;
        EXPECT_FALSE(SayEncoding::decodeObjectVelocity(c.text, c.offset, a, b)) << c.name;
        EXPECT_FALSE(SayEncoding::decodeRadarObject(c.text, c.offset, n, a, b)) << c.name;
        EXPECT_FALSE(SayEncoding::decodeWeight(c.text, c.offset, a, -50.0f, 150.0f)) << c.name;
        EXPECT_EQ(a, 7.0f) << c.name;
        EXPECT_EQ(b, 8.0f) << c.name;
        EXPECT_EQ(n, 9u) << c.name;
    }

    const Case numberCases[] = {
        {"empty text", "", 0},           {"offset at the end", "A7", 2},
        {"largest offset", "A7", ~0u},   {"quote", "\"A\"", 2},
        {"blank", "A ", 1},              {"NUL", std::string("A\0", 2), 1},
    };
    for (const Case& c : numberCases)
    {
        unsigned n = 9;
        EXPECT_FALSE(SayEncoding::decodeNumber(c.text, c.offset, n)) << c.name;
        EXPECT_EQ(n, 9u) << c.name;
    }
}

TEST(SayEncodingTest, PlanRoundTripsFiveVectors)
{
    // The values lie on the steps of the code, such as 0.25 in magnitude, so they come back
    // unchanged. The fourth vector has magnitude 0 and must still keep its direction of 12.
    const float polar[5][2] = {
        {10.25f, 45.0f}, {3.5f, 0.0f}, {19.5f, 26.0f}, {0.0f, 12.0f}, {19.75f, 0.0f}};
    std::string out = "W";
    ASSERT_TRUE(SayEncoding::encodeWMSend(polarVectors(polar), out));
    ASSERT_EQ(out.size(), 10u);
    std::vector<Vector> read;
    ASSERT_TRUE(SayEncoding::decodeWMSend(out, read, 1));
    ASSERT_EQ(read.size(), 5u);
    for (unsigned k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(read[k].getMagnitude(), polar[k][0]) << "vector " << k;
        EXPECT_FLOAT_EQ(read[k].getDirection(), polar[k][1]) << "vector " << k;
    }
    // The first nine characters of the text are read when no offset is given.
    std::vector<Vector> again;
    ASSERT_TRUE(SayEncoding::decodeWMSend(out.substr(1) + "extra", again));
    EXPECT_FLOAT_EQ(again[0].getMagnitude(), 10.25f);
}

TEST(SayEncodingTest, PlanValuesAreClampedIntoTheirCodes)
{
    struct Case
    {
        const char* name;
        float polar[5][2];
        float read[5][2];
    };
    // Each row gives what goes in and what must come out. The first vector's directions run from
    // 45 to 314, those of the others over even degrees from 0 to 26, and these four end at
    // magnitude 19.75. The first one's largest magnitude depends on its direction: 30.5 at 45, but
    // 30.25 at 314.
    const Case cases[] = {
        {"directions below their ranges",
         {{1.0f, 10.0f}, {1.0f, -30.0f}, {1.0f, -0.5f}, {1.0f, 1.9f}, {1.0f, 0.0f}},
         {{1.0f, 45.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}}},
        {"directions above their ranges",
         {{1.0f, 315.5f}, {1.0f, 27.9f}, {1.0f, 100.0f}, {1.0f, 180.0f}, {1.0f, 26.0f}},
         {{1.0f, 314.0f}, {1.0f, 26.0f}, {1.0f, 26.0f}, {1.0f, 26.0f}, {1.0f, 26.0f}}},
        {"far vectors become the absent magnitude",
         {{0.0f, 45.0f}, {20.0f, 2.0f}, {1000.0f, 4.0f}, {FLT_MAX, 6.0f}, {19.8f, 8.0f}},
         {{0.0f, 45.0f}, {19.75f, 2.0f}, {19.75f, 4.0f}, {19.75f, 6.0f}, {19.75f, 8.0f}}},
        {"every code at its largest",
         {{FLT_MAX, 314.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}},
         {{30.25f, 314.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}, {19.75f, 26.0f}}},
        {"largest first vector in its smallest direction",
         {{1000.0f, 45.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
         {{30.5f, 45.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
        {"negative magnitudes",
         {{-3.0f, 100.0f}, {-1.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}},
         {{0.0f, 100.0f}, {0.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}, {1.0f, 4.0f}}},
    };
    for (const Case& c : cases)
    {
        std::string out;
        ASSERT_TRUE(SayEncoding::encodeWMSend(polarVectors(c.polar), out)) << c.name;
        ASSERT_EQ(out.size(), 9u) << c.name;
        // A plan uses only the digits 0 to 71, so _ must not turn up.
        for (char ch : out)
            EXPECT_LT(SayEncoding::getCharNum(ch), 72u) << c.name;
        std::vector<Vector> read;
        ASSERT_TRUE(SayEncoding::decodeWMSend(out, read)) << c.name;
        for (unsigned k = 0; k < 5; ++k)
        {
            EXPECT_FLOAT_EQ(read[k].getMagnitude(), c.read[k][0]) << c.name << ", vector " << k;
            // Vectors keep their directions in [-180, 180].
            EXPECT_FLOAT_EQ(read[k].getDirection(), Degree::normalizeAngle(c.read[k][1]))
                << c.name << ", vector " << k;
        }
    }
}

TEST(SayEncodingTest, MalformedPlanFailsToDecode)
{
    struct Case
    {
        const char* name;
        std::string text;
        unsigned offset;
    };
    // Nine characters must remain after the offset. The character _ is a valid digit in the
    // three-character fields but not in a plan.
    const Case cases[] = {
        {"empty", "", 0},
        {"eight characters", "00000000", 0},
        {"cut by the end", "W00000000", 1},
        {"largest offset", "000000000", ~0u},
        {"digit 72 is not base 72", "0000_0000", 0},
        {"blank", "0000 0000", 0},
        {"closing quote", "\"W0000000\"", 2},
    };
    for (const Case& c : cases)
    {
        // The list starts with three vectors because a failed plan decode must empty it, unlike
        // the other decoders, which leave their outputs as they were.
        std::vector<Vector> read(3, Vector(1.0f, 1.0f));
        EXPECT_FALSE(SayEncoding::decodeWMSend(c.text, read, c.offset)) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
}

TEST(SayEncodingDeathTest, PlanOfOtherThanFiveVectorsStopsTheProcess)
{
    std::string out;
    // One vector short: the count is a precondition of the call, not an input error reported by
    // returning false.
    const std::vector<Vector> four(4, Vector(1.0f, 1.0f));
    EXPECT_DEATH((void)SayEncoding::encodeWMSend(four, out),
                 "Assertion failed: .*file SayEncoding, function encodeWMSend");
}
