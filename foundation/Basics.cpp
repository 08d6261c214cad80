/*
 * Stateless helpers that share no data. The uniform number functions build on one character code:
 * isInPlayers encodes a number before searching, and firstPlayerInList decodes the character it
 * finds, so uniNumToChar and charToUniNum must stay inverse to each other for the numbers in use.
 */
#include "foundation/Basics.h"

#include <cmath>

#include "foundation/Assert.h"

float Basics::reRate(float value, float inLow, float inHigh, float outA, float outB,
                     ReRateMode mode)
{
    // Guards the division below, which would otherwise be by zero.
    if (inLow == inHigh)
        return outA;
    // Ascending maps inLow onto outA; descending maps inLow onto outB.
    const double atLow = mode == RRM_ASCENDING ? outA : outB;
    const double atHigh = mode == RRM_ASCENDING ? outB : outA;
    if (value < inLow)
        return static_cast<float>(atLow);
    if (value > inHigh)
        return static_cast<float>(atHigh);
    // For 2.5 in 0..10 the ratio is 0.25; with outputs 1 and 3 that gives 1.5 ascending and 2.5
    // descending.
    const double ratio =
        (static_cast<double>(value) - inLow) / (static_cast<double>(inHigh) - inLow);
    return static_cast<float>(atLow + ratio * (atHigh - atLow));
}

int Basics::changeIntBase(int value, int base, std::string& digits)
{
    // Base 0 would divide by zero and base 1 never end.
    ASSERT(base >= 2);
    int count = 0;
    // Value 11 in base 4 appends 3, then 2, and returns 2. A negative value skips the loop and is
    // appended as a single character.
    while (value >= base)
    {
        digits += static_cast<char>(value % base);
        value /= base;
        ++count;
    }
    digits += static_cast<char>(value);
    return count + 1;
}

bool Basics::isInPlayers(unsigned int unum, const char* list)
{
    if (!list)
        return false;
    const char c = uniNumToChar(unum);
    // The terminating NUL never matches, even for a number whose character wraps to NUL.
    for (; *list != '\0'; ++list)
        if (*list == c)
            return true;
    return false;
}

char Basics::uniNumToChar(unsigned int unum)
{
    if (unum <= 9)
        return static_cast<char>('0' + unum);
    return static_cast<char>('A' + (unum - 10));
}

int Basics::charToUniNum(char c)
{
    // Codes up to 64 lie just below 'A' and are read as digits: '7' gives 7, while 'B' gives 11.
    if (c <= 64)
        return c - '0';
    return c - 'A' + 10;
}

int Basics::firstPlayerInList(const std::string& list, const std::string& other)
{
    for (char c : list)
        if (other.find(c) == std::string::npos)
            return charToUniNum(c);
    return 0;
}

int Basics::sign(float x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0;
}

float Basics::sigmoid(float x)
{
    return 1.0f / (1.0f + std::exp(-x));
}

int Basics::baghimande(int a, unsigned int b)
{
    ASSERT(b >= 1);
    const long long divisor = b;
    // The wide signed divisor keeps a negative a negative; with an unsigned one it would be
    // converted to a huge positive number first.
    long long remainder = a % divisor;
    if (a >= divisor)
        return static_cast<int>(remainder);
    // With b = 5, -3 leaves -3 and becomes 2, and 0 becomes 5, whereas 10 has already returned 0
    // above.
    if (remainder <= 0)
        remainder += divisor;
    return static_cast<int>(remainder);
}
