#ifndef TOOLS_REPORTCOLUMN_H
#define TOOLS_REPORTCOLUMN_H

#include <string>

// The cells of the reports' text tables.
class ReportColumn
{
public:
    // `text` padded with blanks to the width |width|: on its left (right-aligned) for a
    // positive width, on its right for a negative one; a longer text is kept whole.
    static std::string pad(const std::string& text, int width);
};

#endif
