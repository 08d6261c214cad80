// Feeds arbitrary bytes to the message parser: no input may crash it, and whatever parses
// must print, read back, and convert consistently with the C library's number rules.
#include "foundation/SExpression.h"
#include "foundation/SExpressionTree.h"
#include "foundation/TextConversion.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkConversions(const SExpAtomic& atom)
{
    // A copy with a terminating NUL, for the C library's conversions.
    const std::string value(atom.asString());

    char* end = nullptr;
    const long wide = std::strtol(value.c_str(), &end, 0);
    const std::optional<int> asInt = atom.asInt();
    check(asInt.has_value() == (end != value.c_str()));
    if (asInt)
        check(*asInt == (wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : wide));

    const float reference = std::strtof(value.c_str(), &end);
    const std::optional<float> asFloat = atom.asFloat();
    check(asFloat.has_value() == (end != value.c_str()));
    if (asFloat)
        check(std::isnan(*asFloat) ? std::isnan(reference)
                                   : std::memcmp(&*asFloat, &reference, sizeof reference) == 0);

    const std::optional<bool> asBool = atom.asBool();
    if (asBool)
        check(value.size() <= 5);
    const std::optional<char> asChar = atom.asChar();
    check(asChar.has_value() == (value.size() == 1));
    check(atom.toString() == value);
}

void walk(const SExpression& list, unsigned int depth)
{
    check(depth <= SExpression::MAX_DEPTH);
    const unsigned int size = static_cast<unsigned int>(list.size());
    check(list[size] == nullptr && list.atomAt(size) == nullptr && list.listAt(size) == nullptr);
    check(!list.intAt(size) && !list.floatAt(size));
    for (unsigned int i = 0; i < size; ++i)
    {
        const SExpElement* element = list[i];
        check(element != nullptr);
        if (const SExpAtomic* atom = list.atomAt(i))
        {
            check(element->type() == SEXP_ATOMIC && list.listAt(i) == nullptr);
            checkConversions(*atom);
            (void)list.intAt(i);
            (void)list.floatAt(i);
        }
        else
        {
            const SExpression* sub = list.listAt(i);
            check(sub != nullptr && element->type() == SEXP_LIST);
            // Every headed sub-list is found by its header, and the find gives a list with it.
            if (const SExpAtomic* header = sub->atomAt(0))
            {
                const SExpression* found = list.find(header->asString());
                check(found != nullptr && list.hasSExpWithHeader(header->asString()));
                check(found->atomAt(0)->asString() == header->asString());
            }
            walk(*sub, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    unsigned int pos = 0;
    const std::unique_ptr<SExpression> message = SExpression::parse(text, pos);
    // The receive loop's parse in place gives the same answer.
    static SExpressionTree tree;
    const SExpression* inPlace = tree.parse(text);
    check((inPlace != nullptr) == (message != nullptr));
    if (!message)
    {
        check(pos == 0);
        return 0;
    }
    check(inPlace->toString() == message->toString());
    check(pos < size && text[pos] == ')');
    walk(*message, 1);
    // The printed form is a fixed point: it reads back to the same text.
    const std::string printed = message->toString();
    const std::unique_ptr<SExpression> again = SExpression::parse(printed);
    check(again != nullptr);
    check(again->toString() == printed);
    check(again->size() == message->size());
    return 0;
}
