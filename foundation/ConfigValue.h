#ifndef FOUNDATION_CONFIGVALUE_H
#define FOUNDATION_CONFIGVALUE_H

#include <memory>
#include <string>
#include <vector>

#include "foundation/Str.h"

// Where a value read from a configuration file was set, for the messages about a value
// that cannot be used.
struct ConfigOrigin
{
    std::string file;
    int line = 0;
    std::string group;
    std::string key;
};

// One configuration value: its whole text and the words it splits into at blanks.
class ConfigValue
{
public:
    explicit ConfigValue(const std::string& text);
    ConfigValue(const std::string& text, std::shared_ptr<const ConfigOrigin> origin);
    virtual ~ConfigValue() = default;

    const std::string& asString() const { return text; }
    // Number of words; always at least 1.
    int size() const { return static_cast<int>(values.size()); }
    // Word `i` (0-based); an index outside the words is fatal.
    const Str& operator[](int i) const;

    // Conversions of the first word, by the rules of Str; a word that does not convert is
    // fatal, and a value read from a file is named first (writeError).
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    char asChar() const;

    // Writes "Configuration error: ..." to standard error: where the value was set (the file
    // and line, and its group and key; `group` and `key` for a value not read from a file),
    // the value, and what was `expected`.
    void writeError(const std::string& group, const std::string& key, const char* expected) const;

    std::string text;
    std::vector<Str> values;
    // Set for a value read from a file; null for defaults, options and server parameters.
    std::shared_ptr<const ConfigOrigin> origin;

private:
    // Names this value's file, line, group and key before a failed conversion ends the
    // process; nothing for a value not read from a file.
    Str::FailureNote originNote() const;
};

#endif
