/*
 * Stores and looks up the values of one configuration group, treating a missing key as a fatal
 * error rather than inserting an empty value.
 */
#include "foundation/ConfigGroup.h"

#include <cstdio>

#include "foundation/Assert.h"

void ConfigGroup::add(const std::string& key, const std::string& text, std::shared_ptr<const ConfigOrigin> origin)
{
    // Replaces the text, its split words and its origin together, so an old file position never
    // stays attached to a new value.
    values.insert_or_assign(key, ConfigValue(text, std::move(origin)));
}

const ConfigValue& ConfigGroup::operator[](const std::string& key) const
{
    const auto it = values.find(key);
    if (it == values.end())
    {
        // The name of the missing key leads the fatal message.
        std::fwrite(key.data(), 1, key.size(), stderr);
        fatalError("it != values.end()", "Config", __func__);
    }
    return it->second;
}

ConfigValue& ConfigGroup::operator[](const std::string& key)
{
    const auto it = values.find(key);
    ASSERT_SOURCE(it != values.end(), "Config");
    return it->second;
}
