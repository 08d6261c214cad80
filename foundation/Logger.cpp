/*
 * Keeps one process-wide registry of named log streams, made when the first Logger is constructed.
 * Registering a stream updates both the owning map, which lookups by name search, and a per-name
 * entry that handles point at, so a handle taken earlier reaches the new stream without another
 * lookup.
 */
#include "foundation/Logger.h"

#include "foundation/Assert.h"

Logger::LogStreams* Logger::logStreams = nullptr;

Logger logger;

void Logger::LogStreams::add(const std::string& name, LogStream* stream)
{
    // Registering the same pointer twice under one name must give up this second ownership, or the
    // stream would be deleted while still registered.
    std::unique_ptr<LogStream> owned(stream);
    auto it = streams.find(name);
    if (it == streams.end())
        streams.emplace(name, std::move(owned));
    else if (it->second.get() == stream)
        owned.release();
    else
    {
        replaced.push_back(std::move(it->second));
        it->second = std::move(owned);
    }
    // A null stream is entered as the null stream, so a handle can dereference its entry without a
    // check.
    entries[name] = stream != nullptr ? stream : &nullStream;
}

LogStream& Logger::LogStreams::operator[](const std::string& name)
{
    const auto it = streams.find(name);
    if (it == streams.end() || it->second == nullptr)
        return nullStream;
    return *it->second;
}

LogHandle Logger::LogStreams::handle(const std::string& name)
{
    const auto it = entries.try_emplace(name, &nullStream).first;
    return LogHandle(&it->second);
}

Logger::LogStreams& Logger::registry()
{
    // Deliberately never deleted: code may log until the process ends.
    if (logStreams == nullptr)
        logStreams = new LogStreams;
    return *logStreams;
}

Logger::Logger()
    : mainLog(registry().handle("MainLog")), offlineLog(registry().handle("OfflineLog")),
      drawLog(registry().handle("DrawLog"))
{
}

void Logger::add(const std::string& name, LogStream* stream)
{
    ASSERT(logStreams);
    logStreams->add(name, stream);
}

LogStream& Logger::operator[](const std::string& name) const
{
    ASSERT(logStreams);
    return (*logStreams)[name];
}

LogHandle Logger::handle(const std::string& name) const
{
    ASSERT(logStreams);
    return logStreams->handle(name);
}
