#include "tools/match/ProcessRecord.h"

#include <memory>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

namespace
{

// Where a server reply "(error" or "(warning" opens in `line`, or npos.
std::size_t replyStart(std::string_view line)
{
    for (const std::string_view head : {std::string_view("(error"), std::string_view("(warning")})
    {
        for (std::size_t at = line.find(head); at != std::string_view::npos; at = line.find(head, at + 1))
        {
            const std::size_t next = at + head.size();
            if (next < line.size() && (line[next] == ' ' || line[next] == ')'))
                return at;
        }
    }
    return std::string_view::npos;
}

// The kind of the reply at `start`: its head and first word ("error unknown_command"),
// at most a line's worth of it; the head alone when the rest cannot be read.
std::string replyKind(std::string_view line, std::size_t start)
{
    constexpr std::size_t MAX_KIND = 80;
    const std::string_view head = line.substr(start + 1, line[start + 1] == 'e' ? 5 : 7);
    unsigned int pos = static_cast<unsigned int>(start);
    const std::unique_ptr<SExpression> reply = SExpression::parse(line, pos);
    std::string kind(head);
    const SExpAtomic* word = reply ? reply->atomAt(1) : nullptr;
    if (word != nullptr)
        kind += " " + std::string(word->asString().substr(0, MAX_KIND));
    return kind;
}

bool isSanitizerReport(std::string_view line)
{
    // AddressSanitizer and LeakSanitizer open a report with "==PID==ERROR: ", the
    // undefined-behaviour checks with "FILE:LINE:COLUMN: runtime error: ".
    return line.find("==ERROR: ") != std::string_view::npos || line.find(": runtime error: ") != std::string_view::npos;
}

} // namespace

void ProcessRecord::readOutput(std::istream& in)
{
    BoundedLineReader reader(in);
    std::string_view line;
    constexpr std::string_view prefix = "Player ";
    constexpr std::string_view suffix = " connected.";
    while (reader.next(line))
    {
        if (line.size() < prefix.size() + suffix.size() + 1 || line.substr(0, prefix.size()) != prefix
            || line.substr(line.size() - suffix.size()) != suffix)
            continue;
        const std::string_view digits = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const int value = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
        if (value >= 1 && value <= 11)
            number = value;
    }
}

void ProcessRecord::readErrors(std::istream& in)
{
    BoundedLineReader reader(in);
    std::string_view line;
    while (reader.next(line))
    {
        if (isSanitizerReport(line))
            ++sanitizerReports;
        const std::size_t start = replyStart(line);
        if (start != std::string_view::npos)
            ++serverReplies[replyKind(line, start)];
    }
}
