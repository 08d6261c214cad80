#include "worldmodel/FieldData.h"

#include "foundation/Assert.h"
#include "foundation/SExpression.h"

namespace
{
struct FieldPoint
{
    float x;
    float y;
};

// Positions for rate 1: the server's frame mirrored in y, our goal at x = -52.5. The
// penalty-area flags stand where the server puts them, at the corners of its 16.5 x 40.32
// area (x = 36, y = 20.16), and the goal-post flags at its posts (goal width 14.02).
constexpr FieldPoint FLAG_POSITIONS[FieldData::FLAG_COUNT] = {
    {0.0f, 0.0f},                                                    // 0 (f c)
    {-52.5f, 34.0f}, {-52.5f, -34.0f},                               // 1, 2 (f l t), (f l b)
    {0.0f, 34.0f}, {0.0f, -34.0f},                                   // 3, 4 (f c t), (f c b)
    {52.5f, 34.0f}, {52.5f, -34.0f},                                 // 5, 6 (f r t), (f r b)
    {-36.0f, 20.16f}, {-36.0f, 0.0f}, {-36.0f, -20.16f},               // 7-9 (f p l t/c/b)
    {36.0f, 20.16f}, {36.0f, 0.0f}, {36.0f, -20.16f},                  // 10-12 (f p r t/c/b)
    {-52.5f, 7.01f}, {-52.5f, -7.01f},                               // 13, 14 (f g l t/b)
    {52.5f, 7.01f}, {52.5f, -7.01f},                                 // 15, 16 (f g r t/b)
    {-57.5f, 0.0f}, {57.5f, 0.0f},                                   // 17, 18 (f l 0), (f r 0)
    {0.0f, 39.0f}, {0.0f, -39.0f},                                   // 19, 20 (f t 0), (f b 0)
    {-10.0f, 39.0f}, {-20.0f, 39.0f}, {-30.0f, 39.0f}, {-40.0f, 39.0f}, {-50.0f, 39.0f},      // 21-25
    {10.0f, 39.0f}, {20.0f, 39.0f}, {30.0f, 39.0f}, {40.0f, 39.0f}, {50.0f, 39.0f},           // 26-30
    {-10.0f, -39.0f}, {-20.0f, -39.0f}, {-30.0f, -39.0f}, {-40.0f, -39.0f}, {-50.0f, -39.0f}, // 31-35
    {10.0f, -39.0f}, {20.0f, -39.0f}, {30.0f, -39.0f}, {40.0f, -39.0f}, {50.0f, -39.0f},      // 36-40
    {-57.5f, 10.0f}, {-57.5f, 20.0f}, {-57.5f, 30.0f},               // 41-43 (f l t 10/20/30)
    {-57.5f, -10.0f}, {-57.5f, -20.0f}, {-57.5f, -30.0f},            // 44-46 (f l b 10/20/30)
    {57.5f, 10.0f}, {57.5f, 20.0f}, {57.5f, 30.0f},                  // 47-49 (f r t 10/20/30)
    {57.5f, -10.0f}, {57.5f, -20.0f}, {57.5f, -30.0f},               // 50-52 (f r b 10/20/30)
};

constexpr FieldPoint GOAL_POSITIONS[FieldData::GOAL_COUNT] = {{-52.5f, 0.0f}, {52.5f, 0.0f}};

// A point of each line: (l l), (l r), (l t), (l b).
constexpr FieldPoint LINE_POSITIONS[FieldData::LINE_COUNT] = {
    {-52.5f, 0.0f}, {52.5f, 0.0f}, {0.0f, 34.0f}, {0.0f, -34.0f}};

// Direction out of the field across each line, degrees, for rate 1 and for rate -1.
constexpr float LINE_ORIENT_RATE_ONE[FieldData::LINE_COUNT] = {180.0f, 0.0f, 90.0f, -90.0f};
constexpr float LINE_ORIENT_RATE_MINUS_ONE[FieldData::LINE_COUNT] = {0.0f, 180.0f, -90.0f, 90.0f};

// First character of atom i of a name list; '\0' when it is missing or a list.
char nameChar(const SExpression& name, unsigned int i)
{
    const SExpAtomic* atom = name.atomAt(i);
    return atom != nullptr && !atom->asString().empty() ? atom->asString()[0] : '\0';
}

// Flag id of a left/right side name: (f l 0), (f l t), (f l t 10) ... (f r b 30).
int sideFlagId(const SExpression& name, bool right)
{
    const char where = nameChar(name, 2);
    if (where == '0')
        return right ? 18 : 17;
    if (where != 't' && where != 'b')
        return FieldData::NO_ID;
    const bool top = where == 't';
    if (name[3] == nullptr)
        return right ? (top ? 5 : 6) : (top ? 1 : 2);
    const char distance = nameChar(name, 3);
    if (distance < '1' || distance > '3')
        return FieldData::NO_ID;
    const int base = right ? (top ? 47 : 50) : (top ? 41 : 44);
    return base + (distance - '1');
}

// Flag id of a top/bottom name: (f t 0), (f t l 10) ... (f b r 50).
int lengthFlagId(const SExpression& name, bool bottom)
{
    const char where = nameChar(name, 2);
    if (where == '0')
        return bottom ? 20 : 19;
    if (where != 'l' && where != 'r')
        return FieldData::NO_ID;
    const char distance = nameChar(name, 3);
    if (distance < '1' || distance > '5')
        return FieldData::NO_ID;
    const int base = bottom ? (where == 'l' ? 31 : 36) : (where == 'l' ? 21 : 26);
    return base + (distance - '1');
}

// Flag id of a penalty-area name: (f p l t) ... (f p r b).
int penaltyFlagId(const SExpression& name)
{
    const char side = nameChar(name, 2);
    if (side != 'l' && side != 'r')
        return FieldData::NO_ID;
    const int base = side == 'l' ? 7 : 10;
    switch (nameChar(name, 3))
    {
    case 't': return base;
    case 'c': return base + 1;
    case 'b': return base + 2;
    default: return FieldData::NO_ID;
    }
}

// Flag id of a goal-post name: (f g l t) ... (f g r b).
int postFlagId(const SExpression& name)
{
    const char side = nameChar(name, 2);
    if (side != 'l' && side != 'r')
        return FieldData::NO_ID;
    const int base = side == 'l' ? 13 : 15;
    switch (nameChar(name, 3))
    {
    case 't': return base;
    case 'b': return base + 1;
    default: return FieldData::NO_ID;
    }
}
} // namespace

Point FieldData::getFlagPos(int id) const
{
    ASSERT(id >= 0 && id < FLAG_COUNT);
    const float r = static_cast<float>(rate());
    return Point(FLAG_POSITIONS[id].x * r, FLAG_POSITIONS[id].y * r);
}

Point FieldData::getGoalPos(int id) const
{
    ASSERT(id >= 0 && id < GOAL_COUNT);
    const float r = static_cast<float>(rate());
    return Point(GOAL_POSITIONS[id].x * r, GOAL_POSITIONS[id].y * r);
}

Point FieldData::getLinePos(int id) const
{
    ASSERT(id >= 0 && id < LINE_COUNT);
    const float r = static_cast<float>(rate());
    return Point(LINE_POSITIONS[id].x * r, LINE_POSITIONS[id].y * r);
}

float FieldData::getPrependOrient(int id) const
{
    ASSERT(id >= 0 && id < LINE_COUNT);
    return rate() == 1 ? LINE_ORIENT_RATE_ONE[id] : LINE_ORIENT_RATE_MINUS_ONE[id];
}

int FieldData::getFlagId(const SExpression& name) const
{
    // Only the first character of each element counts: "10" is known by its "1".
    switch (nameChar(name, 1))
    {
    case 'c':
        if (name[2] == nullptr)
            return 0;
        switch (nameChar(name, 2))
        {
        case 't': return 3;
        case 'b': return 4;
        default: return NO_ID;
        }
    case 'l': return sideFlagId(name, false);
    case 'r': return sideFlagId(name, true);
    case 't': return lengthFlagId(name, false);
    case 'b': return lengthFlagId(name, true);
    case 'p': return penaltyFlagId(name);
    case 'g': return postFlagId(name);
    default: return NO_ID;
    }
}

int FieldData::getGoalId(const SExpression& name) const
{
    switch (nameChar(name, 1))
    {
    case 'l': return 0;
    case 'r': return 1;
    default: return NO_ID;
    }
}

int FieldData::getLineId(const SExpression& name) const
{
    switch (nameChar(name, 1))
    {
    case 'l': return 0;
    case 'r': return 1;
    case 't': return 2;
    case 'b': return 3;
    default: return NO_ID;
    }
}
