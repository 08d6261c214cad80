#ifndef FOUNDATION_LOGGER_H
#define FOUNDATION_LOGGER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LogStream.h"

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

        std::map<std::string, std::unique_ptr<LogStream>> streams;
        LogNull nullStream;

    private:
        std::vector<std::unique_ptr<LogStream>> replaced;
    };

    // The first handle creates the registry; later ones share it.
    Logger();
    // Leaves the registry alone: it lives until the process ends.
    virtual ~Logger() = default;

    void add(const std::string& name, LogStream* stream);
    LogStream& operator[](const std::string& name) const;

    static LogStreams* logStreams;
};

// The process's log streams.
extern Logger logger;

#endif
