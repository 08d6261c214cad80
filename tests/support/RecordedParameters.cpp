/*
 * Keeps the parameter lines of a recorded stream as raw text and turns them into name and value
 * groups on request. The constructor filters the lines once; a lookup by prefix then scans them,
 * parses the first match anew and passes the tree to parameterGroup, so no parsed message is kept
 * between calls.
 */
#include "support/RecordedParameters.h"

#include <fstream>
#include <memory>

#include "foundation/SExpression.h"

RecordedParameters::RecordedParameters(const std::string& fixture)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + fixture);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("(server_param ", 0) == 0 || line.rfind("(player_param ", 0) == 0 ||
            line.rfind("(player_type ", 0) == 0)
            parameterMessages.push_back(line);
}

const std::string* RecordedParameters::firstLineStartingWith(const std::string& prefix) const
{
    // The result points into parameterMessages, so it must not be used after this object is gone.
    for (const std::string& line : parameterMessages)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return &line;
    return nullptr;
}

std::optional<ConfigGroup> RecordedParameters::group(const std::string& prefix,
                                                     unsigned int first) const
{
    const std::string* line = firstLineStartingWith(prefix);
    if (line == nullptr)
        return std::nullopt;
    const std::unique_ptr<SExpression> message = SExpression::parse(*line);
    if (message == nullptr)
        return std::nullopt;
    return parameterGroup(*message, first);
}

// The prefix includes the bracket that closes the id pair, so type 1 looks for "(player_type (id
// 1)" and cannot match type 10.
std::optional<ConfigGroup> RecordedParameters::playerType(int id) const
{
    // The "id" pair is element 1, so the type's values start at element 2.
    return group("(player_type (id " + std::to_string(id) + ")", 2);
}

ConfigGroup RecordedParameters::parameterGroup(const SExpression& message, unsigned int first)
{
    ConfigGroup result;
    // Element 0 is the message name: "(server_param (a 1) (b 2))" read from 1 gives a=1 and b=2.
    for (int i = static_cast<int>(first); i < message.size(); ++i)
    {
        const SExpression* pair = message.listAt(static_cast<unsigned int>(i));
        if (pair != nullptr && pair->atomAt(0) != nullptr && pair->atomAt(1) != nullptr)
            result.add(std::string(pair->atomAt(0)->asString()), std::string(pair->atomAt(1)->asString()));
    }
    return result;
}

ConfigGroup RecordedParameters::parameterGroup(const std::string& text, unsigned int first)
{
    const std::unique_ptr<SExpression> message = SExpression::parse(text);
    if (message == nullptr)
        return ConfigGroup();
    return parameterGroup(*message, first);
}
