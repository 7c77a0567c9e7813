#pragma once
// The logging facility: the sinks in use, each with the level it accepts, and the log call.
// Safe to call from any thread. A sink added twice is kept once.

#include "services/log/LogSink.h"
#include "services/log/LogLevel.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Log {
public:
    // What one message carries at most; the rest is cut, and the message says how much.
    static constexpr std::size_t maximumMessageLength = 64 * 1024;
    // The start of a message `fullLength` long (never half a UTF-8 character) and a marker of how
    // many bytes were left out, together within maximumMessageLength.
    static std::string cutMessage(std::string message, std::size_t fullLength);

    // The sink takes every message whose flag shares a bit with `level`.
    static void addLogger(const std::shared_ptr<LogSink>& logger, LogLevel level = LogLevelAll);
    // Removes the sink once the messages already handed to it are written.
    static void removeLogger(const std::shared_ptr<LogSink>& logger);
    static void removeAllLoggers();
    static std::vector<std::shared_ptr<LogSink>> allLoggers();

    // Waits, at most wallSeconds in all, until every sink has written what it was given.
    // False when the time ran out. Tests call it before reading a sink; the process before it ends.
    static bool flushLog(double wallSeconds = 5.0);
    // The end of the process: flushes as flushLog does, then ends every sink's thread once it has
    // written its queue. A later log call is dropped.
    static void stopLoggers(double wallSeconds = 5.0);

    // One log call. Nothing happens unless `level` holds `flag`. A longer message is cut. Asynchronous: returns at once;
    // otherwise returns once every sink has written the message. `tag` may be null.
    static void log(bool asynchronous, LogLevel level, LogFlag flag, int context, const char* file,
        const char* function, unsigned line, const char* tag, std::string message);
};
