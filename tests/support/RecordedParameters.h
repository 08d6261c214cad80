#ifndef TESTS_SUPPORT_RECORDEDPARAMETERS_H
#define TESTS_SUPPORT_RECORDEDPARAMETERS_H

#include <optional>
#include <string>
#include <vector>

#include "foundation/ConfigGroup.h"

class SExpression;

// The parameter messages of a recorded server stream (server_param, player_param and the
// player types of a tests/fixtures file) and the (name value) groups a model reads from them.
class RecordedParameters
{
public:
    // Reads the parameter messages of FIXTURE_DIR/<fixture>; a missing file gives none.
    explicit RecordedParameters(const std::string& fixture = "player-v13.txt");

    // The server_param, player_param and player_type messages, in the stream's order.
    const std::vector<std::string>& messages() const { return parameterMessages; }
    // The first parameter message that starts with `prefix`; null when there is none.
    const std::string* firstLineStartingWith(const std::string& prefix) const;

    // The pairs of the first message starting with `prefix`, from element `first` on;
    // nothing when no message starts with it or it does not parse.
    std::optional<ConfigGroup> group(const std::string& prefix, unsigned int first) const;
    // The "server_param" values.
    std::optional<ConfigGroup> serverParam() const { return group("(server_param ", 1); }
    // The "player_param" values.
    std::optional<ConfigGroup> playerParam() const { return group("(player_param ", 1); }
    // Heterogeneous player type `id`, its "id" pair left out.
    std::optional<ConfigGroup> playerType(int id) const;

    // The (name value) pairs of a parameter message from element `first` on; a pair that
    // lacks either atom is skipped.
    static ConfigGroup parameterGroup(const SExpression& message, unsigned int first = 1);
    // The same for a message text; a text that does not parse gives an empty group.
    static ConfigGroup parameterGroup(const std::string& text, unsigned int first = 1);

private:
    std::vector<std::string> parameterMessages;
};

#endif
