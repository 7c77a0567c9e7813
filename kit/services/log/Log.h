#pragma once
// The logging facility: the sinks in use, each with the level it accepts, and the log call.
// Safe to call from any thread. A sink added twice is kept once.

#include "services/log/LogSink.h"
#include "services/log/LogLevel.h"

#include <memory>
#include <string>
#include <vector>

class Log {
public:
    // The sink takes every message whose flag shares a bit with `level`.
    static void addLogger(const std::shared_ptr<LogSink>& logger, LogLevel level = LogLevelAll);
    // Removes the sink once the messages already handed to it are written.
    static void removeLogger(const std::shared_ptr<LogSink>& logger);
    static void removeAllLoggers();
    static std::vector<std::shared_ptr<LogSink>> allLoggers();

    // Waits, at most wallSeconds in all, until every sink has written what it was given.
    // False when the time ran out. Tests call it before reading a sink; the process before it ends.
    static bool flushLog(double wallSeconds = 5.0);

    // One log call. Nothing happens unless `level` holds `flag`. Asynchronous: returns at once;
    // otherwise returns once every sink has written the message. `tag` may be null.
    static void log(bool asynchronous, LogLevel level, LogFlag flag, int context, const char* file,
        const char* function, unsigned line, const char* tag, std::string message);
};
