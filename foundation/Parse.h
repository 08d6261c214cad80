#ifndef FOUNDATION_PARSE_H
#define FOUNDATION_PARSE_H

// Scanners that walk a cursor through a NUL-terminated text (the formation file reader's
// tokenizer). Each moves *cursor and never past the terminating NUL; a null cursor reads as
// an empty text.
class Parse
{
public:
    Parse() = delete;

    // Skips to the first decimal digit or "-"; a "-" negates and is passed. Reads the decimal
    // digits behind it (clamped to the int range) and leaves the cursor behind them; 0 with
    // the cursor on the character where no digit followed.
    static int parseFirstInt(char** cursor);
    // Reads the first decimal number of the text: skips to a digit, "." or "-", reads the
    // mantissa and an "e+"/"e-" exponent. "NaN"/"nan" with a character behind gives -1000.
    static double parseFirstDouble(char** cursor);
    // Moves onto the first character that is not white space; returns it, NUL at the end.
    static char gotoFirstNonSpace(char** cursor);
    // Moves onto the first blank or ")"; returns it, or 0 on the terminating NUL.
    static char gotoFirstSpaceOrClosingBracket(char** cursor);
    // Moves onto the first c and returns how far it moved; -1 with the cursor on the NUL when
    // c does not occur (or is NUL).
    static int gotoFirstOccurenceOf(char c, char** cursor);
};

#endif
