#include "foundation/ConfigValue.h"

#include "foundation/Assert.h"
#include "foundation/TextConversion.h"

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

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

const Str& ConfigValue::operator[](int i) const
{
    ASSERT_SOURCE(i >= 0 && i < size(), "Config");
    return values[static_cast<std::size_t>(i)];
}
