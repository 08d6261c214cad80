#include "foundation/ConfigValue.h"

#include <iostream>

#include "foundation/Assert.h"
#include "foundation/TextConversion.h"

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A value shown in an error is cut after this many characters.
constexpr std::size_t MAX_SHOWN = 64;

} // namespace

ConfigValue::ConfigValue(const std::string& text) : text(text)
{
    // Every word runs up to the next blank; a run of blanks separates like one blank,
    // a leading blank gives an empty first word and trailing blanks add no word.
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        values.emplace_back(text.substr(start, end - start));
        while (end < text.size() && isBlank(text[end]))
            ++end;
        if (end >= text.size())
            break;
        start = end;
    }
}

ConfigValue::ConfigValue(const std::string& text, std::shared_ptr<const ConfigOrigin> origin)
    : ConfigValue(text)
{
    this->origin = std::move(origin);
}

int ConfigValue::asInt() const
{
    return values.front().asInt(originNote());
}

float ConfigValue::asFloat() const
{
    return values.front().asFloat(originNote());
}

bool ConfigValue::asBool() const
{
    return values.front().asBool(originNote());
}

char ConfigValue::asChar() const
{
    return values.front().asChar(originNote());
}

Str::FailureNote ConfigValue::originNote() const
{
    if (!origin)
        return nullptr;
    return [this](const char* expected) { writeError(origin->group, origin->key, expected); };
}

void ConfigValue::writeError(const std::string& group, const std::string& key, const char* expected) const
{
    std::cerr << "Configuration error: ";
    if (origin)
        std::cerr << origin->file << ", line " << origin->line << ": ";
    std::cerr << '"' << (origin ? origin->key : key) << "\" of group \"" << (origin ? origin->group : group) << "\" is \""
              << TextConversion::toPrintable(text, MAX_SHOWN) << "\"; expected " << expected << '.' << std::endl;
}

const Str& ConfigValue::operator[](int i) const
{
    ASSERT_SOURCE(i >= 0 && i < size(), "Config");
    return values[static_cast<std::size_t>(i)];
}
