#ifndef FOUNDATION_LOGGER_H
#define FOUNDATION_LOGGER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LogStream.h"

// A routine's way to a named stream, taken once and kept: it yields the stream registered
// under its name at the moment of use, also one registered after the handle was taken (the
// log files open only when the server has accepted the player), and the null stream while
// there is none.
class LogHandle
{
public:
    // Over a registry's entry for the name (see Logger::handle).
    explicit LogHandle(LogStream* const* entry) : entry(entry) {}

    LogStream& operator*() const { return **entry; }
    LogStream* operator->() const { return *entry; }

private:
    // The registry's entry for the name; it lives as long as the registry.
    LogStream* const* entry;
};

// Handle on the process's named log streams ("MainLog", "OfflineLog", "DrawLog").
class Logger
{
public:
    // The registry: streams by name, owned until the process ends.
    class LogStreams
    {
    public:
        virtual ~LogStreams() = default;

        // Registers `stream` (owned) under `name`. A stream registered before under that
        // name stays alive, as code may still hold it, but is no longer found.
        void add(const std::string& name, LogStream* stream);
        // The stream registered under `name`, or the null stream.
        LogStream& operator[](const std::string& name);
        // A handle that follows the stream registered under `name`, now and later.
        LogHandle handle(const std::string& name);

        std::map<std::string, std::unique_ptr<LogStream>> streams;
        LogNull nullStream;

    private:
        // Per name handed out or registered: the stream registered under it, or the null
        // stream. Map nodes never move, so handles keep pointers to the values.
        std::map<std::string, LogStream*> entries;
        std::vector<std::unique_ptr<LogStream>> replaced;
    };

    // The first handle creates the registry; later ones share it.
    Logger();
    // Leaves the registry alone: it lives until the process ends.
    virtual ~Logger() = default;

    void add(const std::string& name, LogStream* stream);
    // A lookup by name; code that logs keeps a handle instead.
    LogStream& operator[](const std::string& name) const;
    LogHandle handle(const std::string& name) const;

    static LogStreams* logStreams;

    // Handles of the streams the code writes to.
    const LogHandle mainLog;    // "MainLog"
    const LogHandle offlineLog; // "OfflineLog"
    const LogHandle drawLog;    // "DrawLog"

private:
    // The registry, created by the first handle on it.
    static LogStreams& registry();
};

// The process's log streams.
extern Logger logger;

#endif
