#ifndef FOUNDATION_TEXTCONVERSION_H
#define FOUNDATION_TEXTCONVERSION_H

#include <optional>
#include <string>
#include <string_view>

// The one set of rules by which message atoms and configuration words become numbers,
// truth values and characters; every conversion reports failure instead of guessing.
class TextConversion
{
public:
    // Longest leading integer, base from its prefix ("0x"/"0X" hexadecimal, a leading "0"
    // octal, else decimal), after optional white space and sign; trailing characters are
    // ignored. Values outside the 32-bit range give the nearest end. Empty when no digit is read.
    static std::optional<int> toInt(std::string_view text);

    // The value of a text that is one whole integer by toInt's rules (base from the prefix,
    // optional sign), with nothing before or behind it and within the int range; else empty.
    static std::optional<int> toWholeInt(std::string_view text);

    // Longest leading single-precision number (optional white space and sign, decimal with
    // fraction and exponent, "0x" hexadecimal notation, "inf"/"infinity"/"nan" words);
    // trailing characters are ignored. Empty when nothing is read.
    static std::optional<float> toFloat(std::string_view text);

    // "true" and "1" are true, "false" and "0" are false, letters in any case; else empty.
    static std::optional<bool> toBool(std::string_view text);

    // The character of a one-character text; empty for any other length.
    static std::optional<char> toChar(std::string_view text);

    // Outside text made safe for a terminal: every byte outside printable ASCII becomes '?';
    // a text longer than `maxShown` is cut there and "..." follows.
    static std::string toPrintable(std::string_view text, std::size_t maxShown = std::string_view::npos);
};

#endif
