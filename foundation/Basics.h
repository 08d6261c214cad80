#ifndef FOUNDATION_BASICS_H
#define FOUNDATION_BASICS_H

#include <string>

// Direction of Basics::reRate; any value other than RRM_ASCENDING acts as descending (the
// fixed underlying type makes every int a valid mode).
enum ReRateMode : int
{
    RRM_ASCENDING = 0,
    RRM_DESCENDING = 1
};

// Small numeric rules shared across the team: range re-rating, base change for the say
// codec, and uniform numbers in their one-character form ("1".."9", "A" for 10, "B" for 11).
class Basics
{
public:
    Basics() = delete;

    // Maps value from [inLow, inHigh] onto outA..outB (ascending: inLow -> outA; descending:
    // inLow -> outB), holding the output's end outside the input range. outA when the input
    // range is a single point.
    static float reRate(float value, float inLow, float inHigh, float outA, float outB,
                        ReRateMode mode);

    // Appends the digits of value in base (2 or more) as digit values 0..base-1, least
    // significant first, and returns their count. A value below base gives one character,
    // the value itself.
    static int changeIntBase(int value, int base, std::string& digits);

    // Whether the character of uniform number unum occurs in the NUL-terminated list.
    static bool isInPlayers(unsigned int unum, const char* list);
    static char uniNumToChar(unsigned int unum);
    static int charToUniNum(char c);
    // Number of the first character of list that is not in other; 0 when there is none.
    static int firstPlayerInList(const std::string& list, const std::string& other);

    // 1, -1 or 0 (also for not-a-number).
    static int sign(float x);
    // 1 / (1 + e^-x) in single precision.
    static float sigmoid(float x);
    // For b >= 1, a number congruent to a modulo b: the remainder 0..b-1 for a >= b, else the
    // value in 1..b (a multiple of b below b gives b).
    static int baghimande(int a, unsigned int b);
};

#endif
