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

Str::Str(const std::string& word) : value(word)
{
}

int Str::asInt() const
{
    const std::optional<int> result = TextConversion::toInt(value);
    if (!result)
        fatalError("end != value.c_str()", "Str", __func__);
    return *result;
}

float Str::asFloat() const
{
    const std::optional<float> result = TextConversion::toFloat(value);
    if (!result)
        fatalError("end != value.c_str()", "Str", __func__);
    return *result;
}

bool Str::asBool() const
{
    const std::optional<bool> result = TextConversion::toBool(value);
    if (!result)
        fatalError("lower == \"true\" || lower == \"1\" || lower == \"false\" || lower == \"0\"",
                   "Str", __func__);
    return *result;
}

char Str::asChar() const
{
    const std::optional<char> result = TextConversion::toChar(value);
    if (!result)
        fatalError("value.length() == 1", "Str", __func__);
    return *result;
}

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
    return converted(TextConversion::toInt(values.front().value), "a whole number", "end != value.c_str()", __func__);
}

float ConfigValue::asFloat() const
{
    return converted(TextConversion::toFloat(values.front().value), "a number", "end != value.c_str()", __func__);
}

bool ConfigValue::asBool() const
{
    return converted(TextConversion::toBool(values.front().value), "true, false, 1 or 0",
                     "lower == \"true\" || lower == \"1\" || lower == \"false\" || lower == \"0\"", __func__);
}

char ConfigValue::asChar() const
{
    return converted(TextConversion::toChar(values.front().value), "one character", "value.length() == 1", __func__);
}

template <typename T>
T ConfigValue::converted(const std::optional<T>& result, const char* expected, const char* condition,
                         const char* function) const
{
    if (!result)
        conversionError(expected, condition, function);
    return *result;
}

void ConfigValue::conversionError(const char* expected, const char* condition, const char* function) const
{
    if (origin)
        writeError(origin->group, origin->key, expected);
    fatalError(condition, "Str", function);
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
