#include "foundation/SExpression.h"

#include <cstring>
#include <new>

#include "foundation/TextConversion.h"

std::optional<int> SExpAtomic::asInt() const
{
    return TextConversion::toInt(value);
}

std::optional<float> SExpAtomic::asFloat() const
{
    return TextConversion::toFloat(value);
}

std::optional<bool> SExpAtomic::asBool() const
{
    return TextConversion::toBool(value);
}

std::optional<char> SExpAtomic::asChar() const
{
    return TextConversion::toChar(value);
}

namespace
{

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// Rounds up to the alignment of the block's objects.
constexpr std::size_t aligned(std::size_t bytes)
{
    constexpr std::size_t alignment = alignof(std::max_align_t);
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

// Recursive-descent parse of one message into its block, laid out as: the lists (the root
// first, in the order their "(" stands), the atoms, the element pointers of every list
// (each list's in one run), a stack of the elements of the lists still open, and the
// copied text when there is one.
class SExpression::Parser
{
public:
    Parser(std::string_view text, void* block, const Extent& extent) : text(text)
    {
        auto* bytes = static_cast<unsigned char*>(block);
        lists = reinterpret_cast<SExpression*>(bytes);
        bytes += aligned(extent.lists * sizeof(SExpression));
        atoms = reinterpret_cast<SExpAtomic*>(bytes);
        bytes += aligned(extent.atoms * sizeof(SExpAtomic));
        const std::size_t elementSlots = extent.lists + extent.atoms;
        elements = reinterpret_cast<const SExpElement**>(bytes);
        bytes += aligned(elementSlots * sizeof(const SExpElement*));
        pending = reinterpret_cast<const SExpElement**>(bytes);
    }

    // Parses the list whose "(" stands at `pos`; on success `pos` is left on its ")".
    SExpression* parseList(std::size_t& pos, unsigned int depth)
    {
        if (depth > MAX_DEPTH)
            return nullptr;
        SExpression* list = new (&lists[listCount++]) SExpression();
        const std::size_t base = pendingCount;
        std::size_t i = pos + 1;
        while (i < text.size())
        {
            const char c = text[i];
            if (isSeparator(c))
            {
                ++i;
            }
            else if (c == '(')
            {
                SExpression* sub = parseList(i, depth + 1);
                if (sub == nullptr)
                    return nullptr;
                pending[pendingCount++] = sub;
                ++i;
            }
            else if (c == ')')
            {
                // The list's elements move from the stack into their own run.
                const std::size_t size = pendingCount - base;
                if (size > 0)
                    std::memcpy(&elements[elementCount], &pending[base], size * sizeof(const SExpElement*));
                list->elements = &elements[elementCount];
                list->count = size;
                elementCount += size;
                pendingCount = base;
                pos = i;
                return list;
            }
            else
            {
                const std::size_t start = i;
                i = atomEnd(i);
                pending[pendingCount++] = new (&atoms[atomCount++]) SExpAtomic(text.substr(start, i - start));
            }
        }
        // The end of the text before ")".
        return nullptr;
    }

private:
    // One past the atom that begins at `i`: the first blank, tab or parenthesis outside
    // double quotes, or the end of the text.
    std::size_t atomEnd(std::size_t i) const
    {
        bool quoted = false;
        for (; i < text.size(); ++i)
        {
            const char c = text[i];
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (isSeparator(c) || c == '(' || c == ')'))
                break;
        }
        return i;
    }

    std::string_view text;
    SExpression* lists = nullptr;
    SExpAtomic* atoms = nullptr;
    const SExpElement** elements = nullptr;
    const SExpElement** pending = nullptr;
    std::size_t listCount = 0;
    std::size_t atomCount = 0;
    std::size_t elementCount = 0;
    std::size_t pendingCount = 0;
};

SExpression::Extent SExpression::measure(std::string_view text, std::size_t pos, bool copyText)
{
    // Every list opens with a "(" and every atom ends before a blank, a tab, a parenthesis
    // or the end of the text, each a different one: bounds that hold whatever the quotes.
    std::size_t opens = 0;
    std::size_t ends = 0;
    for (std::size_t i = pos; i < text.size(); ++i)
    {
        const char c = text[i];
        opens += c == '(' ? 1 : 0;
        ends += (c == '(' || c == ')' || isSeparator(c)) ? 1 : 0;
    }
    Extent extent;
    extent.lists = opens;
    extent.atoms = ends + 1;
    const std::size_t elementSlots = extent.lists + extent.atoms;
    extent.bytes = aligned(extent.lists * sizeof(SExpression)) + aligned(extent.atoms * sizeof(SExpAtomic))
                   + 2 * aligned(elementSlots * sizeof(const SExpElement*))
                   + (copyText ? text.size() - pos : 0);
    return extent;
}

SExpression* SExpression::build(std::string_view text, std::size_t& pos, void* block, const Extent& extent)
{
    Parser parser(text, block, extent);
    return parser.parseList(pos, 1);
}

std::unique_ptr<SExpression> SExpression::parse(std::string_view text)
{
    unsigned int pos = 0;
    return parse(text, pos);
}

std::unique_ptr<SExpression> SExpression::parse(std::string_view text, unsigned int& pos)
{
    if (pos >= text.size() || text[pos] != '(')
        return nullptr;
    const Extent extent = measure(text, pos, true);
    void* block = ::operator new(extent.bytes);
    // The text from `pos` on is kept at the block's end; the atoms view that copy.
    const std::size_t textLength = text.size() - pos;
    char* copy = static_cast<char*>(block) + (extent.bytes - textLength);
    std::memcpy(copy, text.data() + pos, textLength);
    std::size_t end = 0;
    SExpression* root = build(std::string_view(copy, textLength), end, block, extent);
    if (root == nullptr)
    {
        // Nothing in the block needs destroying: every element holds only views.
        ::operator delete(block);
        return nullptr;
    }
    pos += static_cast<unsigned int>(end);
    return std::unique_ptr<SExpression>(root);
}

void SExpression::operator delete(void* block)
{
    ::operator delete(block);
}

const SExpAtomic* SExpression::atomAt(unsigned int i) const
{
    const SExpElement* element = (*this)[i];
    return element && element->type() == SEXP_ATOMIC ? static_cast<const SExpAtomic*>(element)
                                                     : nullptr;
}

const SExpression* SExpression::listAt(unsigned int i) const
{
    const SExpElement* element = (*this)[i];
    return element && element->type() == SEXP_LIST ? static_cast<const SExpression*>(element)
                                                   : nullptr;
}

std::optional<int> SExpression::intAt(unsigned int i) const
{
    const SExpAtomic* atom = atomAt(i);
    return atom ? atom->asInt() : std::nullopt;
}

std::optional<float> SExpression::floatAt(unsigned int i) const
{
    const SExpAtomic* atom = atomAt(i);
    return atom ? atom->asFloat() : std::nullopt;
}

const SExpression* SExpression::find(std::string_view header) const
{
    // From the end: of several sub-lists with the same header the last one counts.
    for (std::size_t k = count; k-- > 0;)
    {
        if (elements[k]->type() != SEXP_LIST)
            continue;
        const auto* sub = static_cast<const SExpression*>(elements[k]);
        const SExpAtomic* first = sub->atomAt(0);
        if (first != nullptr && first->asString() == header)
            return sub;
    }
    return nullptr;
}

std::string SExpression::toString() const
{
    std::string out;
    appendText(out);
    return out;
}

void SExpression::appendText(std::string& out) const
{
    out += '(';
    for (std::size_t k = 0; k < count; ++k)
    {
        if (k > 0)
            out += ' ';
        if (elements[k]->type() == SEXP_ATOMIC)
            out += static_cast<const SExpAtomic&>(*elements[k]).asString();
        else
            static_cast<const SExpression&>(*elements[k]).appendText(out);
    }
    out += ')';
}

bool SExpression::isAtomAt(unsigned int i, std::string_view text) const
{
    const SExpAtomic* atom = atomAt(i);
    return atom != nullptr && atom->asString() == text;
}
