#ifndef FOUNDATION_CONFIGVALUE_H
#define FOUNDATION_CONFIGVALUE_H

#include <string>
#include <vector>

// One word of a configuration value, converted on each use.
class Str
{
public:
    explicit Str(const std::string& word);
    virtual ~Str() = default;

    const std::string& asString() const { return value; }
    // Integer with its base taken from the prefix; no digit is fatal.
    int asInt() const;
    // Single-precision number; nothing read is fatal.
    float asFloat() const;
    // "true"/"1"/"false"/"0" in any letter case; any other word is fatal.
    bool asBool() const;
    // The word's one character; another length is fatal.
    char asChar() const;

    std::string value;
};

// One configuration value: its whole text and the words it splits into at blanks.
class ConfigValue
{
public:
    explicit ConfigValue(const std::string& text);
    virtual ~ConfigValue() = default;

    const std::string& asString() const { return text; }
    // Number of words; always at least 1.
    int size() const { return static_cast<int>(values.size()); }
    // Word `i` (0-based); an index outside the words is fatal.
    const Str& operator[](int i) const;

    // Conversions of the first word.
    int asInt() const { return values.front().asInt(); }
    float asFloat() const { return values.front().asFloat(); }
    bool asBool() const { return values.front().asBool(); }
    char asChar() const { return values.front().asChar(); }

    std::string text;
    std::vector<Str> values;
};

#endif
