/*
 * Turns the stored word into a number, truth value or character through TextConversion, then
 * unwraps the result in converted(), where an empty one ends the process. Nothing is cached, so
 * each call parses the word again.
 */
#include "foundation/Str.h"

#include "foundation/Assert.h"
#include "foundation/TextConversion.h"

Str::Str(const std::string& word) : value(word)
{
}

int Str::asInt(const FailureNote& note) const
{
    // Leading digits are enough: "12abc" gives 12 and "010" gives 8, while "abc" is fatal.
    return converted(TextConversion::toInt(value), note, "a whole number", "end != value.c_str()", __func__);
}

float Str::asFloat(const FailureNote& note) const
{
    return converted(TextConversion::toFloat(value), note, "a number", "end != value.c_str()", __func__);
}

bool Str::asBool(const FailureNote& note) const
{
    return converted(TextConversion::toBool(value), note, "true, false, 1 or 0",
                     "lower == \"true\" || lower == \"1\" || lower == \"false\" || lower == \"0\"", __func__);
}

char Str::asChar(const FailureNote& note) const
{
    return converted(TextConversion::toChar(value), note, "one character", "value.length() == 1", __func__);
}

template <typename T>
T Str::converted(const std::optional<T>& result, const FailureNote& note, const char* expected, const char* condition,
                 const char* function)
{
    if (!result)
    {
        // Calling an empty std::function would throw, so the default null note is skipped.
        if (note)
            note(expected);
        fatalError(condition, "Str", function);
    }
    return *result;
}
