#ifndef PROTOCOL_WIRETEXT_H
#define PROTOCOL_WIRETEXT_H

#include <string>

// Appends numbers to a command's wire text in the server's formats, the same
// whatever C or C++ locale the process runs under (always a '.' decimal point).
class WireText
{
public:
    // The value taken as a double, as "%.2f" writes it in the "C" locale:
    // fixed notation, two decimals, rounded to nearest, minus sign kept on -0.
    static void appendFixed(std::string& text, float value);

    // The value taken as a double, as "%.2g" writes it in the "C" locale: two
    // significant digits, trailing zeros dropped, exponent form below 1e-4 or from 100 on.
    static void appendGeneral(std::string& text, float value);

    // The integer in decimal.
    static void appendInt(std::string& text, int value);
};

#endif
