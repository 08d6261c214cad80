#include "protocol/WireText.h"

#include "foundation/Assert.h"

#include <charconv>
#include <system_error>

namespace {

// Wide enough for any float in fixed notation: 39 integer digits of FLT_MAX,
// sign, point and two decimals; "inf" and "nan" are shorter.
constexpr int kNumberBufferSize = 64;

// The value taken as a double in `format` with a precision of 2.
void appendWithPrecision2(std::string& text, float value, std::chars_format format)
{
    char buffer[kNumberBufferSize];
    // to_chars with a precision writes exactly what printf does in the "C" locale.
    const std::to_chars_result result = std::to_chars(
        buffer, buffer + kNumberBufferSize, static_cast<double>(value), format, 2);
    ASSERT(result.ec == std::errc());
    text.append(buffer, result.ptr);
}

}  // namespace

void WireText::appendFixed(std::string& text, float value)
{
    appendWithPrecision2(text, value, std::chars_format::fixed);
}

void WireText::appendGeneral(std::string& text, float value)
{
    appendWithPrecision2(text, value, std::chars_format::general);
}

void WireText::appendInt(std::string& text, int value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    ASSERT(result.ec == std::errc());
    text.append(buffer, result.ptr);
}
