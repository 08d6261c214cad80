#ifndef FOUNDATION_SEXPRESSION_H
#define FOUNDATION_SEXPRESSION_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Kinds of parsed elements, as SExpElement::type() reports them.
enum SExpElementType
{
    SEXP_ATOMIC = 0,
    SEXP_LIST = 1
};

// A node of a parsed server message: an atom or a list.
class SExpElement
{
public:
    virtual ~SExpElement() = default;
    // SEXP_ATOMIC (0) for an atom, SEXP_LIST (1) for a list.
    virtual int type() const = 0;
    // The element as text: an atom's characters, a list's elements between parentheses
    // separated by single blanks.
    virtual std::string toString() const = 0;

protected:
    SExpElement() = default;
    SExpElement(const SExpElement&) = delete;
    SExpElement& operator=(const SExpElement&) = delete;
};

// One atom of a server message, its characters exactly as sent (double quotes included).
class SExpAtomic : public SExpElement
{
public:
    int type() const override { return SEXP_ATOMIC; }
    std::string toString() const override { return value; }

    const std::string& asString() const { return value; }
    // Conversions by the shared text rules; empty when the atom holds no such value
    // (a quoted atom holds no number).
    std::optional<int> asInt() const;
    std::optional<float> asFloat() const;
    std::optional<bool> asBool() const;
    std::optional<char> asChar() const;

private:
    friend class SExpression;
    explicit SExpAtomic(std::string_view characters) : value(characters) {}

    std::string value;
};

// One parenthesised list of a server message; owns its elements and finds sub-lists by
// position or by their first atom. Built only by parse(), which rejects malformed text.
class SExpression : public SExpElement
{
public:
    // Lists nested deeper than this (the outermost list is level 1) fail the parse, so that
    // hostile text cannot exhaust the stack.
    static constexpr unsigned int MAX_DEPTH = 64;

    // Parses the list that opens at position 0 of `text`; null when the text is not one
    // well-formed list there. Text behind the list's closing ")" is not examined.
    static std::unique_ptr<SExpression> parse(std::string_view text);
    // Parses the list that opens at `pos`; on success `pos` is left on the index of its
    // closing ")", on failure it is unchanged and the result is null.
    static std::unique_ptr<SExpression> parse(std::string_view text, unsigned int& pos);

    int type() const override { return SEXP_LIST; }
    std::string toString() const override;

    // Number of elements, atoms and sub-lists together.
    int size() const { return static_cast<int>(elements.size()); }
    // Element i (0 is the first), or null past the end.
    const SExpElement* operator[](unsigned int i) const;
    // Element i when it is an atom (resp. a list), else null.
    const SExpAtomic* atomAt(unsigned int i) const;
    const SExpression* listAt(unsigned int i) const;
    // Element i converted by the atom rules; empty when it is missing, a list or no number.
    std::optional<int> intAt(unsigned int i) const;
    std::optional<float> floatAt(unsigned int i) const;
    // Whether element i is an atom whose characters are exactly `text`.
    bool isAtomAt(unsigned int i, std::string_view text) const;

    // The last sub-list whose first element is the atom `header`, or null.
    const SExpression* find(std::string_view header) const;
    bool hasSExpWithHeader(std::string_view header) const { return find(header) != nullptr; }

private:
    SExpression() = default;
    void appendText(std::string& out) const;
    void buildIndex();

    // Elements in the order of the text.
    std::vector<std::unique_ptr<SExpElement>> elements;
    // Header atom -> position in `elements` of the last non-empty sub-list it opens, sorted
    // by header. The keys view the header atoms' own characters, which live as long as the
    // list does.
    std::vector<std::pair<std::string_view, int>> indices;

    class Parser;
};

#endif
