/*
 * Looks up texts of the "Agent" configuration and checks them anew at each call, keeping no copy.
 * A getter fetches its text through settingText, tests it and on failure calls configurationError,
 * which does not return, so the code behind a check can rely on the value.
 */
#include "runtime/AgentSettings.h"

#include <cstdlib>
#include <optional>

#include "foundation/CommandLine.h"
#include "foundation/Config.h"
#include "foundation/TextConversion.h"

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Read-only: a missing key is named on standard error before the process stops.
const ConfigValue& setting(const char* group, const char* key)
{
    return static_cast<const Config&>(config)["Agent"][group][key];
}

const std::string& settingText(const char* group, const char* key)
{
    return setting(group, key).asString();
}

} // namespace

// Digits must stand on both sides of a dot: "13" and "13.1" pass, while "", ".1", "13." and
// "1.2.3" fail.
bool AgentSettings::isVersion(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' || i + 1 == text.size())
        return false;
    for (++i; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

std::string AgentSettings::teamName()
{
    const std::string& text = settingText("Public", "TeamName");
    if (!CommandLine::isTeamName(text))
        configurationError("Public", "TeamName", "1 to 15 letters, digits, '-' or '_'");
    return text;
}

std::string AgentSettings::version()
{
    const std::string& text = settingText("Server", "Version");
    if (!isVersion(text))
        configurationError("Server", "Version", "digits with an optional '.' and digits");
    return text;
}

int AgentSettings::uniformNumber()
{
    const std::string& text = settingText("Public", "UniformNum");
    // A whole decimal number with an optional sign; the digits are bounded so that no
    // overflow can occur.
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    const std::size_t firstDigit = i;
    long value = 0;
    while (i < text.size() && isDigit(text[i]) && i - firstDigit < 6)
        value = value * 10 + (text[i++] - '0');
    // The loop stops after six digits, so a seventh leaves i short of the end: "0000011" is
    // refused although it equals 11.
    if (i == firstDigit || i != text.size())
        configurationError("Public", "UniformNum", "a uniform number from 1 to 11");
    // An empty text was refused above, so text[0] exists.
    if (text[0] == '-')
        value = -value;
    if (value > 11)
        configurationError("Public", "UniformNum", "a uniform number from 1 to 11");
    return static_cast<int>(value);
}

int AgentSettings::port(const char* key)
{
    const std::optional<int> port = TextConversion::toWholeInt(settingText("Server", key));
    // The empty result is tested first, since the range tests dereference it.
    if (!port || *port < 1 || *port > 65535)
        configurationError("Server", key, "a port number from 1 to 65535");
    return *port;
}

void AgentSettings::configurationError(const char* group, const char* key, const char* expected)
{
    setting(group, key).writeError(group, key, expected);
    // exit does not unwind the stack: destructors of the callers' local objects do not run.
    std::exit(1);
}
