#ifndef FOUNDATION_CONFIGGROUP_H
#define FOUNDATION_CONFIGGROUP_H

#include <map>
#include <memory>
#include <string>

#include "foundation/ConfigValue.h"

// One named group of a configuration: keys and their values.
class ConfigGroup
{
public:
    // Stores `text` under `key`, replacing an earlier value; `origin` says where it was set
    // when that was a file.
    void add(const std::string& key, const std::string& text,
             std::shared_ptr<const ConfigOrigin> origin = nullptr);

    // The value of `key`; a missing key writes its name to standard error and is fatal.
    const ConfigValue& operator[](const std::string& key) const;
    // The value of `key`; a missing key is fatal.
    ConfigValue& operator[](const std::string& key);

    std::map<std::string, ConfigValue> values;
};

#endif
