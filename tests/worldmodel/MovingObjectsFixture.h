#ifndef TESTS_WORLDMODEL_MOVINGOBJECTSFIXTURE_H
#define TESTS_WORLDMODEL_MOVINGOBJECTSFIXTURE_H

// Test helpers for the ball, player and body tests: the recorded server's parameters, the
// agent built with them, parsed messages, and a capture of the main log.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ConfigGroup.h"
#include "foundation/LogStream.h"
#include "foundation/Logger.h"
#include "foundation/SExpression.h"
#include "worldmodel/Body.h"

namespace moving
{

// Every line of a recorded server stream in tests/fixtures.
inline std::vector<std::string> fixtureLines(const std::string& name)
{
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A parsed message; the test fails when the text does not parse.
inline std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> expression = SExpression::parse(text);
    EXPECT_NE(expression, nullptr) << text;
    return expression;
}

// The (name value) pairs of a parameter message, from `first` on, as a group.
inline ConfigGroup parameterGroup(const std::string& text, unsigned int first = 1)
{
    ConfigGroup group;
    const std::unique_ptr<SExpression> message = SExpression::parse(text);
    if (message == nullptr)
        return group;
    for (int i = static_cast<int>(first); i < message->size(); ++i)
    {
        const SExpression* pair = message->listAt(static_cast<unsigned int>(i));
        if (pair != nullptr && pair->atomAt(0) != nullptr && pair->atomAt(1) != nullptr)
            group.add(pair->atomAt(0)->asString(), pair->atomAt(1)->asString());
    }
    return group;
}

// The first line of a fixture that starts with `prefix`.
inline std::string firstLineStartingWith(const std::string& fixture, const std::string& prefix)
{
    for (const std::string& line : fixtureLines(fixture))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    ADD_FAILURE() << "no line starting with " << prefix << " in " << fixture;
    return std::string();
}

// The recorded server's "server_param" values.
inline const ConfigGroup& serverParam()
{
    static const ConfigGroup group =
        parameterGroup(firstLineStartingWith("player-v13.txt", "(server_param "));
    return group;
}

// The recorded server's heterogeneous player type `id` (its "id" pair left out).
inline ConfigGroup playerType(int id)
{
    return parameterGroup(
        firstLineStartingWith("player-v13.txt", "(player_type (id " + std::to_string(id) + ")"), 2);
}

// The agent with the recorded server's parameters and the default player type.
inline Body makeBody()
{
    Body body;
    body.setServerParamVars(serverParam());
    body.setType(0, playerType(0));
    return body;
}

// Routes the "MainLog" stream into a string for the life of the object.
class MainLogCapture
{
public:
    MainLogCapture() { logger.add("MainLog", new LogStream(&text, nullptr)); }
    ~MainLogCapture() { logger.add("MainLog", new LogNull()); }
    MainLogCapture(const MainLogCapture&) = delete;
    MainLogCapture& operator=(const MainLogCapture&) = delete;

    std::string str() const { return text.str(); }
    bool contains(const std::string& part) const { return text.str().find(part) != std::string::npos; }

private:
    std::ostringstream text;
};

} // namespace moving

#endif
