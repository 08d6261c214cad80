#ifndef WORLDMODEL_WORLDMODELDETAIL_H
#define WORLDMODEL_WORLDMODELDETAIL_H

// Small helpers shared by the world model's source files; nothing else includes this.

#include <string_view>

#include "foundation/Logger.h"
#include "foundation/SExpression.h"

namespace worldmodel_detail
{

inline bool isAtom(const SExpression& list, unsigned int i, std::string_view text)
{
    const SExpAtomic* atom = list.atomAt(i);
    return atom != nullptr && atom->asString() == text;
}

inline LogStream& mainLog()
{
    return logger["MainLog"];
}

} // namespace worldmodel_detail

#endif
