#pragma once
// What a sink asks of its formatter. A sink calls formatLogMessage on its own thread; a
// formatter shared by several sinks is called from several threads, and must cope.

#include "services/log/LogMessage.h"

#include <optional>
#include <string>

class LogSink;

class LogFormatter {
public:
    virtual ~LogFormatter() = default;

    // The text the sink writes, or nothing to drop the message.
    virtual std::optional<std::string> formatLogMessage(const LogMessage& logMessage) = 0;

    // Called on the sink's own thread, in order with its messages: no message of that sink is
    // being formatted while these run.
    virtual void didAddToLogger(LogSink& /*logger*/) { }
    virtual void willRemoveFromLogger(LogSink& /*logger*/) { }
};
