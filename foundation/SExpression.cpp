#include "foundation/SExpression.h"

#include <algorithm>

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

// Recursive-descent parse of one message. The elements of every open list are collected on
// one shared stack, so that each finished list takes them in one exact-sized allocation.
class SExpression::Parser
{
public:
    explicit Parser(std::string_view text) : text(text) { pending.reserve(64); }

    // Parses the list whose "(" stands at `pos`; on success `pos` is left on its ")".
    std::unique_ptr<SExpression> parseList(std::size_t& pos, unsigned int depth)
    {
        if (depth > MAX_DEPTH)
            return nullptr;
        const std::size_t base = pending.size();
        std::size_t i = pos + 1;
        while (i < text.size())
        {
            const char c = text[i];
            if (c == ' ' || c == '\t')
            {
                ++i;
            }
            else if (c == '(')
            {
                std::unique_ptr<SExpression> sub = parseList(i, depth + 1);
                if (!sub)
                    return nullptr;
                pending.push_back(std::move(sub));
                ++i;
            }
            else if (c == ')')
            {
                std::unique_ptr<SExpression> list(new SExpression());
                list->elements.reserve(pending.size() - base);
                for (std::size_t k = base; k < pending.size(); ++k)
                    list->elements.push_back(std::move(pending[k]));
                pending.resize(base);
                list->buildIndex();
                pos = i;
                return list;
            }
            else
            {
                const std::size_t start = i;
                i = atomEnd(i);
                pending.push_back(std::unique_ptr<SExpElement>(
                    new SExpAtomic(text.substr(start, i - start))));
            }
        }
        // The end of the text before ")". Elements still pending are released with the parser.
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
            else if (!quoted && (c == ' ' || c == '\t' || c == '(' || c == ')'))
                break;
        }
        return i;
    }

    std::string_view text;
    std::vector<std::unique_ptr<SExpElement>> pending;
};

std::unique_ptr<SExpression> SExpression::parse(std::string_view text)
{
    unsigned int pos = 0;
    return parse(text, pos);
}

std::unique_ptr<SExpression> SExpression::parse(std::string_view text, unsigned int& pos)
{
    if (pos >= text.size() || text[pos] != '(')
        return nullptr;
    Parser parser(text);
    std::size_t end = pos;
    std::unique_ptr<SExpression> list = parser.parseList(end, 1);
    if (list)
        pos = static_cast<unsigned int>(end);
    return list;
}

void SExpression::buildIndex()
{
    std::size_t headed = 0;
    for (const std::unique_ptr<SExpElement>& element : elements)
    {
        if (element->type() != SEXP_LIST)
            continue;
        const SExpression& sub = static_cast<const SExpression&>(*element);
        if (!sub.elements.empty() && sub.elements[0]->type() == SEXP_ATOMIC)
            ++headed;
    }
    if (headed == 0)
        return;
    indices.reserve(headed);
    for (std::size_t k = 0; k < elements.size(); ++k)
    {
        if (elements[k]->type() != SEXP_LIST)
            continue;
        const SExpression& sub = static_cast<const SExpression&>(*elements[k]);
        if (!sub.elements.empty() && sub.elements[0]->type() == SEXP_ATOMIC)
            indices.emplace_back(static_cast<const SExpAtomic&>(*sub.elements[0]).asString(),
                                 static_cast<int>(k));
    }
    // Equal headers: the one that stands last in the text wins.
    std::stable_sort(indices.begin(), indices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto last = std::unique(indices.rbegin(), indices.rend(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    indices.erase(indices.begin(), last.base());
}

const SExpElement* SExpression::operator[](unsigned int i) const
{
    return i < elements.size() ? elements[i].get() : nullptr;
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
    auto it = std::lower_bound(indices.begin(), indices.end(), header,
                               [](const auto& entry, std::string_view key) { return entry.first < key; });
    if (it == indices.end() || it->first != header)
        return nullptr;
    return listAt(static_cast<unsigned int>(it->second));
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
    for (std::size_t k = 0; k < elements.size(); ++k)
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
