/*
 * Pads by string size: "7" at width 3 gets two blanks before it, at -3 after it.
 */
#include "tools/common/ReportColumn.h"

std::string ReportColumn::pad(const std::string& text, int width)
{
    const std::size_t size = static_cast<std::size_t>(width < 0 ? -width : width);
    if (text.size() >= size)
        return text;
    const std::string blanks(size - text.size(), ' ');
    return width < 0 ? text + blanks : blanks + text;
}
