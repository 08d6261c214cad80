/*
 * Points the shared logger's "MainLog" at a string stream owned by the object, and replaces it on
 * destruction so that nothing logs into a dead stream.
 */
#include "support/MainLogCapture.h"

#include "foundation/LogStream.h"
#include "foundation/Logger.h"

MainLogCapture::MainLogCapture(const Timer* timer)
{
    logger.add("MainLog", new LogStream(&text, timer));
}

MainLogCapture::~MainLogCapture() { logger.add("MainLog", new LogNull()); }

std::vector<std::string> MainLogCapture::lines() const
{
    std::vector<std::string> result;
    std::istringstream in(str());
    // The prefix is eight characters; a shorter line is kept whole.
    for (std::string line; std::getline(in, line);)
        result.push_back(line.size() >= 8 ? line.substr(8) : line);
    return result;
}
