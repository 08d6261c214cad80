#ifndef TESTS_WORLDMODEL_MOVINGOBJECTSFIXTURE_H
#define TESTS_WORLDMODEL_MOVINGOBJECTSFIXTURE_H

// Test helpers for the ball, player and body tests: the recorded server's parameters, the
// agent built with them, parsed messages, and a capture of the main log.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ConfigGroup.h"
#include "foundation/SExpression.h"
#include "support/MainLogCapture.h"
#include "support/MessageStreamFeeder.h"
#include "support/RecordedParameters.h"
#include "worldmodel/Body.h"

namespace moving
{

// Every line of a recorded server stream in tests/fixtures.
inline std::vector<std::string> fixtureLines(const std::string& name)
{
    return MessageStreamFeeder::readLines(std::string(FIXTURE_DIR) + "/" + name);
}

// A parsed message; the test fails when the text does not parse.
inline std::unique_ptr<SExpression> parsed(const std::string& text)
{
    std::unique_ptr<SExpression> expression = SExpression::parse(text);
    EXPECT_NE(expression, nullptr) << text;
    return expression;
}

// The pairs of the first parameter message of a fixture that starts with `prefix`, from
// element `first` on; the test fails when there is none or it does not parse.
inline ConfigGroup recordedGroup(const std::string& fixture, const std::string& prefix,
                                 unsigned int first = 1)
{
    const std::optional<ConfigGroup> group = RecordedParameters(fixture).group(prefix, first);
    if (!group)
        ADD_FAILURE() << "no readable line starting with " << prefix << " in " << fixture;
    return group.value_or(ConfigGroup());
}

// The recorded server's "server_param" values.
inline const ConfigGroup& serverParam()
{
    static const ConfigGroup group = recordedGroup("player-v13.txt", "(server_param ");
    return group;
}

// The recorded server's heterogeneous player type `id` (its "id" pair left out).
inline ConfigGroup playerType(int id)
{
    return recordedGroup("player-v13.txt", "(player_type (id " + std::to_string(id) + ")", 2);
}

// The agent with the recorded server's parameters and the default player type.
inline Body makeBody()
{
    Body body;
    body.setServerParamVars(serverParam());
    body.setType(0, playerType(0));
    return body;
}

} // namespace moving

#endif
