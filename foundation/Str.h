#ifndef FOUNDATION_STR_H
#define FOUNDATION_STR_H

#include <functional>
#include <optional>
#include <string>

// One word of a configuration value, converted on each use.
class Str
{
public:
    // Called with a description of the word that was expected (for example "a whole
    // number") when a conversion failed, before the process ends.
    using FailureNote = std::function<void(const char* expected)>;

    explicit Str(const std::string& word);
    virtual ~Str() = default;

    const std::string& asString() const { return value; }
    // Integer with its base taken from the prefix; no digit is fatal.
    int asInt(const FailureNote& note = nullptr) const;
    // Single-precision number; nothing read is fatal.
    float asFloat(const FailureNote& note = nullptr) const;
    // "true"/"1"/"false"/"0" in any letter case; any other word is fatal.
    bool asBool(const FailureNote& note = nullptr) const;
    // The word's one character; another length is fatal.
    char asChar(const FailureNote& note = nullptr) const;

    std::string value;

private:
    // The converted word; when the conversion failed, `note` (if set) with `expected`, then
    // the fatal end of `function` naming `condition`.
    template <typename T>
    static T converted(const std::optional<T>& result, const FailureNote& note, const char* expected,
                       const char* condition, const char* function);
};

#endif
