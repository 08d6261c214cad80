/*
 * Turns the runner's process list into ProcessRecords and then adds what each process printed.
 * read parses the list one line at a time, each line a list of its own whose first atom selects
 * how it is handled. readOutputs builds file paths from the names read has stored, so it has to
 * run after read; before that it has no records to visit.
 */
#include "tools/match/MatchProcesses.h"

#include <fstream>
#include <memory>

#include "foundation/SExpression.h"
#include "tools/common/BoundedLineReader.h"

namespace
{

// A name that is safe as a file name in the match folder: letters, digits, "-", "_".
bool isPlainName(std::string_view name)
{
    // The name becomes part of a path in readOutputs, so "/" and "." are refused and a name cannot
    // lead out of the match folder.
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

// The single atom of the sub-list `key`, or null.
const SExpAtomic* valueOf(const SExpression& list, const char* key)
{
    // A size of two means the key and one value; "(name a b)" or a bare "(name)" counts as having
    // no value.
    const SExpression* entry = list.find(key);
    return entry != nullptr && entry->size() == 2 ? entry->atomAt(1) : nullptr;
}

// Empty for a missing, non-numeric or negative value alike, so callers need no separate check for
// a tick count below zero.
std::optional<long> ticksOf(const SExpression& list, const char* key)
{
    const SExpAtomic* value = valueOf(list, key);
    if (value == nullptr)
        return std::nullopt;
    const std::optional<int> ticks = value->asInt();
    if (!ticks || *ticks < 0)
        return std::nullopt;
    return *ticks;
}

// "exit N", "signal N" or "unknown" from the sub-list `key`; empty when there is none.
std::string endOf(const SExpression& list, const char* key)
{
    const SExpression* ended = list.find(key);
    if (ended == nullptr)
        return "";
    std::string text;
    for (int i = 1; i < ended->size() && i < 3; ++i)
    {
        if (const SExpAtomic* word = ended->atomAt(i))
            text += (i > 1 ? " " : "") + std::string(word->asString().substr(0, 40));
    }
    // A sub-list without readable words still gives "unknown", because an empty string is how the
    // report recognises that no such end was recorded.
    return text.empty() ? "unknown" : text;
}

} // namespace

bool MatchProcesses::read(std::istream& in, std::string& error)
{
    BoundedLineReader reader(in);
    std::string_view line;
    int lineNumber = 0;
    while (reader.next(line))
    {
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // line in the file.
        ++lineNumber;
        if (line.empty())
            continue;
        const std::unique_ptr<SExpression> entry = SExpression::parse(line);
        const SExpAtomic* head = entry ? entry->atomAt(0) : nullptr;
        const std::string where = "line " + std::to_string(lineNumber);
        if (head == nullptr)
        {
            error = where + " is not one list";
            return false;
        }
        if (head->asString() == "runner")
        {
            // A missing or zero rate leaves the default in place; the report divides by this
            // value.
            if (const std::optional<long> ticks = ticksOf(*entry, "clock_ticks_per_second"); ticks && *ticks > 0)
                clockTicksPerSecond = *ticks;
            halfCycles = ticksOf(*entry, "half_cycles").value_or(0);
            if (const SExpAtomic* why = valueOf(*entry, "aborted"))
                aborted = why->asString();
            continue;
        }
        // Lists with another head are ignored, not treated as errors.
        if (head->asString() != "process")
            continue;
        ProcessRecord record;
        const SExpAtomic* name = valueOf(*entry, "name");
        const SExpAtomic* team = valueOf(*entry, "team");
        const SExpAtomic* role = valueOf(*entry, "role");
        // A bad entry stops the reading, but records from earlier lines stay in `processes`, so
        // the list is complete only when read returns true.
        if (name == nullptr || team == nullptr || role == nullptr || !isPlainName(name->asString()))
        {
            error = where + " names no process, team and role (a name is letters, digits, '-' or '_')";
            return false;
        }
        record.name = name->asString();
        record.team = team->asString();
        record.role = role->asString();
        record.cpuTicksAtPlayOn = ticksOf(*entry, "cpu_ticks_at_play_on");
        record.cpuTicksAtEnd = ticksOf(*entry, "cpu_ticks_at_end");
        record.endedEarly = endOf(*entry, "ended_early");
        record.endedAfter = endOf(*entry, "ended_after");
        processes.push_back(std::move(record));
    }
    return true;
}

void MatchProcesses::readOutputs(const std::string& folder)
{
    for (ProcessRecord& record : processes)
    {
        std::ifstream output(folder + "/" + record.name + ".out");
        // When a file cannot be opened, the record keeps the values it had.
        if (output)
            record.readOutput(output);
        std::ifstream errors(folder + "/" + record.name + ".err");
        if (errors)
            record.readErrors(errors);
    }
}
