#include "runtime/AgentSettings.h"

#include <cstdlib>
#include <iostream>

#include "foundation/Config.h"

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value as it may be shown on a terminal: control characters and bytes outside ASCII
// become "?", and a very long text is cut.
std::string printable(const std::string& text)
{
    constexpr std::size_t maxShown = 64;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < maxShown; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > maxShown)
        shown += "...";
    return shown;
}

const std::string& settingText(const char* group, const char* key)
{
    return config["Agent"][group][key].asString();
}

} // namespace

bool AgentSettings::isTeamName(const std::string& text)
{
    if (text.empty() || text.size() > MAX_TEAM_NAME_LENGTH)
        return false;
    for (const char c : text)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c)
                             || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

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
    if (!isTeamName(text))
        configurationError("Public", "TeamName", text, "1 to 15 letters, digits, '-' or '_'");
    return text;
}

std::string AgentSettings::version()
{
    const std::string& text = settingText("Server", "Version");
    if (!isVersion(text))
        configurationError("Server", "Version", text, "digits with an optional '.' and digits");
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
    if (i == firstDigit || i != text.size())
        configurationError("Public", "UniformNum", text, "a uniform number from 1 to 11");
    if (text[0] == '-')
        value = -value;
    if (value > 11)
        configurationError("Public", "UniformNum", text, "a uniform number from 1 to 11");
    return static_cast<int>(value);
}

void AgentSettings::configurationError(const char* group, const char* key, const std::string& value,
                                       const char* expected)
{
    std::cerr << "Configuration error: \"" << key << "\" of group \"" << group << "\" is \""
              << printable(value) << "\"; expected " << expected << '.' << std::endl;
    std::exit(1);
}
