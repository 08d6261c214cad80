#ifndef FOUNDATION_SEXPRESSIONTREE_H
#define FOUNDATION_SEXPRESSIONTREE_H

#include <cstddef>
#include <memory>
#include <string_view>

class SExpression;

// Parses one message at a time into a block it keeps for the next, so that the receive
// loop parses every datagram in place, without a copy of its text and, once the block
// has grown to the largest message, without allocating.
class SExpressionTree
{
public:
    SExpressionTree() = default;
    SExpressionTree(const SExpressionTree&) = delete;
    SExpressionTree& operator=(const SExpressionTree&) = delete;

    // Parses the list that opens at position 0 of `text` as SExpression::parse does; null
    // when the text is not one well-formed list there. The result views `text`: it is
    // valid while `text` stays unchanged and until the next parse.
    const SExpression* parse(std::string_view text);

private:
    struct FreeBlock
    {
        void operator()(void* block) const;
    };

    std::unique_ptr<void, FreeBlock> block;
    std::size_t capacity = 0;
};

#endif
