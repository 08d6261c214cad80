/*
 * Measures a message's upper bounds before parsing, so the parser can fill the kept block without
 * checking for space.
 */
#include "foundation/SExpressionTree.h"

#include <new>

#include "foundation/SExpression.h"

void SExpressionTree::FreeBlock::operator()(void* block) const
{
    ::operator delete(block);
}

const SExpression* SExpressionTree::parse(std::string_view text)
{
    if (text.empty() || text[0] != '(')
        return nullptr;
    const SExpression::Extent extent = SExpression::measure(text, 0, false);
    if (extent.bytes > capacity)
    {
        // The capacity is zeroed before allocating, so if that throws, the next parse does not
        // take the freed block for usable.
        block.reset();
        capacity = 0;
        block.reset(::operator new(extent.bytes));
        capacity = extent.bytes;
    }
    std::size_t end = 0;
    return SExpression::build(text, end, block.get(), extent);
}
