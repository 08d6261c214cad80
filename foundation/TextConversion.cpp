#include "foundation/TextConversion.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{

// White space as the C library's isspace sees it in the "C" locale.
bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

bool lowerEquals(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<int> TextConversion::toInt(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == '0')
    {
        // "0x" only counts as a prefix when a hexadecimal digit follows; otherwise the "0"
        // alone is the number.
        if (i + 2 < n && (text[i + 1] == 'x' || text[i + 1] == 'X') && digitValue(text[i + 2]) < 16)
        {
            base = 16;
            i += 2;
        }
        else
            base = 8;
    }
    // Accumulate the magnitude with saturation one past the int range, so that the most
    // negative value is still exact and no arithmetic overflows.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    bool anyDigit = false;
    while (i < n)
    {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            break;
        anyDigit = true;
        if (magnitude < limit)
            magnitude = magnitude * base + digit;
        if (magnitude > limit)
            magnitude = limit;
        ++i;
    }
    if (!anyDigit)
        return std::nullopt;
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(magnitude > INT_MAX ? INT_MAX : magnitude);
}

std::optional<int> TextConversion::toWholeInt(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0')
    {
        base = 8;
        ++i;
        if (text[i] == 'x' || text[i] == 'X')
        {
            base = 16;
            ++i;
        }
    }
    if (i == text.size())
        return std::nullopt;
    long long magnitude = 0;
    for (std::size_t j = i; j < text.size(); ++j)
    {
        const int digit = digitValue(text[j]);
        if (digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (text[0] != '-' && magnitude > INT_MAX)
        return std::nullopt;
    // The same text read as toInt reads it.
    return toInt(text);
}

std::optional<float> TextConversion::toFloat(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && isWhiteSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes neither a second sign, a "+" nor a "0x" prefix: the sign is handled
    // here and a hexadecimal number is read behind its prefix.
    if (p == end || *p == '+' || *p == '-')
        return std::nullopt;
    std::chars_format format = std::chars_format::general;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')
        && (digitValue(p[2]) < 16 || (p[2] == '.' && end - p > 3 && digitValue(p[3]) < 16)))
    {
        format = std::chars_format::hex;
        p += 2;
    }
    float value = 0.0f;
    std::from_chars_result result = std::from_chars(p, end, value, format);
    if (result.ec == std::errc::invalid_argument)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the float range: round through double ("-1.1938e-80" becomes -0), and
        // beyond that through the C library on the matched characters alone.
        double wide = 0.0;
        std::from_chars_result wideResult = std::from_chars(p, result.ptr, wide, format);
        if (wideResult.ec == std::errc::result_out_of_range)
        {
            std::string matched(format == std::chars_format::hex ? "0x" : "");
            matched.append(p, result.ptr);
            wide = std::strtod(matched.c_str(), nullptr);
        }
        value = static_cast<float>(wide);
    }
    return negative ? -value : value;
}

std::optional<bool> TextConversion::toBool(std::string_view text)
{
    if (text == "1" || lowerEquals(text, "true"))
        return true;
    if (text == "0" || lowerEquals(text, "false"))
        return false;
    return std::nullopt;
}

std::optional<char> TextConversion::toChar(std::string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    return text[0];
}

std::string TextConversion::toPrintable(std::string_view text, std::size_t maxShown)
{
    std::string shown(text.substr(0, maxShown));
    for (char& c : shown)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    if (text.size() > maxShown)
        shown += "...";
    return shown;
}
