#ifndef FOUNDATION_SEXPRESSION_H
#define FOUNDATION_SEXPRESSION_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    std::string toString() const override { return std::string(value); }

    // The characters, in the parsed message's text: valid as long as the message is.
    std::string_view asString() const { return value; }
    // Conversions by the shared text rules; empty when the atom holds no such value
    // (a quoted atom holds no number).
    std::optional<int> asInt() const;
    std::optional<float> asFloat() const;
    std::optional<bool> asBool() const;
    std::optional<char> asChar() const;

private:
    friend class SExpression;
    explicit SExpAtomic(std::string_view characters) : value(characters) {}

    std::string_view value;
};

// One parenthesised list of a server message; finds its elements by position or its
// sub-lists by their first atom. Built only by parse() (or an SExpressionTree), which
// rejects malformed text. A message's lists, atoms and text live in one block: parse()
// allocates it once per message, and the root list returned owns it.
class SExpression : public SExpElement
{
public:
    // Lists nested deeper than this (the outermost list is level 1) fail the parse, so that
    // hostile text cannot exhaust the stack.
    static constexpr unsigned int MAX_DEPTH = 64;

    // Parses the list that opens at position 0 of `text`; null when the text is not one
    // well-formed list there. Text behind the list's closing ")" is not examined. The
    // result keeps a copy of the text: `text` need not outlive it.
    static std::unique_ptr<SExpression> parse(std::string_view text);
    // Parses the list that opens at `pos`; on success `pos` is left on the index of its
    // closing ")", on failure it is unchanged and the result is null.
    static std::unique_ptr<SExpression> parse(std::string_view text, unsigned int& pos);

    int type() const override { return SEXP_LIST; }
    std::string toString() const override;

    // Number of elements, atoms and sub-lists together.
    int size() const { return static_cast<int>(count); }
    // Element i (0 is the first), or null past the end.
    const SExpElement* operator[](unsigned int i) const { return i < count ? elements[i] : nullptr; }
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

    // A root from parse() releases its message's block with it; the other lists and the
    // atoms live in that block and are never deleted on their own.
    static void operator delete(void* block);

private:
    friend class SExpressionTree;
    class Parser;

    // Upper bounds of a message's lists and atoms, and the bytes of its block.
    struct Extent
    {
        std::size_t lists = 0;
        std::size_t atoms = 0;
        std::size_t bytes = 0;
    };

    SExpression() = default;

    // The extent of the message that opens at `pos` of `text`; with `copyText`, room for
    // the text from `pos` on is added.
    static Extent measure(std::string_view text, std::size_t pos, bool copyText);
    // Builds the list that opens at `pos` into `block` (of `extent`'s size); its atoms view
    // `text`. The root is the block's first object. Null on a malformed text.
    static SExpression* build(std::string_view text, std::size_t& pos, void* block, const Extent& extent);
    void appendText(std::string& out) const;

    // The elements in the order of the text, in the message's block.
    const SExpElement* const* elements = nullptr;
    std::size_t count = 0;
};

#endif
