/*
 * Scans text with a local pointer that is written back to the caller's cursor, so successive calls
 * read successive tokens. The number scanners skip what cannot start a number and return zero when
 * none follows, which the value alone does not tell from a real zero. The double scanner leaves
 * its exponent to the integer scanner.
 */
#include "foundation/Parse.h"

#include <climits>
#include <cmath>

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int Parse::parseFirstInt(char** cursor)
{
    if (!cursor || !*cursor)
        return 0;
    char* p = *cursor;
    while (*p != '\0' && !isDigit(*p) && *p != '-')
        ++p;
    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    // A minus sign ends the search: "-x5" gives 0 with the cursor on the x, and the 5 is not
    // reached.
    if (!isDigit(*p))
    {
        *cursor = p;
        return 0;
    }
    // The magnitude saturates one past INT_MAX so that INT_MIN stays exact and nothing
    // overflows on a long run of digits.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; isDigit(*p); ++p)
    {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    *cursor = p;
    // For 99999999999 the magnitude stops at 2147483648, which returns as -2147483648 here and as
    // 2147483647 without the minus sign.
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(magnitude > INT_MAX ? INT_MAX : magnitude);
}

double Parse::parseFirstDouble(char** cursor)
{
    if (!cursor || !*cursor)
        return 0.0;
    char* p = *cursor;
    bool negative = false;
    for (;; ++p)
    {
        if (*p == '\0')
        {
            *cursor = p;
            return 0.0;
        }
        if (isDigit(*p) || *p == '.')
            break;
        if (*p == '-')
        {
            negative = true;
            ++p;
            break;
        }
        // A not-a-number word counts only with a character behind it.
        if ((p[0] == 'N' && p[1] == 'a' && p[2] == 'N') || (p[0] == 'n' && p[1] == 'a' && p[2] == 'n'))
        {
            // At the very end of the text the word is skipped like other letters, and the result
            // is 0.0.
            if (p[3] != '\0')
            {
                *cursor = p + 3;
                return -1000.0;
            }
        }
    }

    double value = 0.0;
    bool inFraction = false;
    double fractionScale = 1.0;
    for (;; ++p)
    {
        if (isDigit(*p))
        {
            if (inFraction)
            {
                // For ".25" the scale becomes 10 and then 100, adding 0.2 and 0.05.
                fractionScale *= 10.0;
                value += (*p - '0') / fractionScale;
            }
            else
                value = value * 10.0 + (*p - '0');
        }
        else if (*p == '.')
            inFraction = true;  // a further "." has no effect
        else
            break;
    }

    // An exponent needs its sign: "2e3" yields 2 with the cursor on the e. For "1.5e+3" the
    // integer scan skips the plus and reads 3, giving 1500.
    if (*p == 'e' && p[1] == '+')
    {
        ++p;
        const int exponent = parseFirstInt(&p);
        value *= std::pow(10.0f, static_cast<float>(exponent));
    }
    else if (*p == 'e' && p[1] == '-')
    {
        // The minus is passed here because the integer scan would negate the exponent, and the
        // division would then multiply.
        p += 2;
        const int exponent = parseFirstInt(&p);
        value /= std::pow(10.0f, static_cast<float>(exponent));
    }
    *cursor = p;
    // Zero keeps its positive sign, so "-0" gives 0.0.
    if (negative && value != 0.0)
        value = -value;
    return value;
}

char Parse::gotoFirstNonSpace(char** cursor)
{
    if (!cursor || !*cursor)
        return '\0';
    char* p = *cursor;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    *cursor = p;
    return *p;
}

char Parse::gotoFirstSpaceOrClosingBracket(char** cursor)
{
    if (!cursor || !*cursor)
        return '\0';
    char* p = *cursor;
    while (*p != '\0' && *p != ' ' && *p != ')')
        ++p;
    *cursor = p;
    return *p;
}

int Parse::gotoFirstOccurenceOf(char c, char** cursor)
{
    if (!cursor || !*cursor)
        return -1;
    char* const start = *cursor;
    char* p = start;
    while (*p != '\0' && *p != c)
        ++p;
    *cursor = p;
    if (*p == '\0')
        return -1;
    return static_cast<int>(p - start);
}
