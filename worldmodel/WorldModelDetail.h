#ifndef WORLDMODEL_WORLDMODELDETAIL_H
#define WORLDMODEL_WORLDMODELDETAIL_H

// Small helpers shared by the world model's source files; nothing else includes this.

#include "foundation/Logger.h"

namespace worldmodel_detail
{

inline LogStream& mainLog()
{
    return *logger.mainLog;
}

} // namespace worldmodel_detail

#endif
