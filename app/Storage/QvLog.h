#pragma once
// Sets up logging at launch and formats every log line: "V 09 14:05:07:042 | text\n".
// The facility calls formatLogMessage on its sinks' threads. While a QvLog serves one sink it
// uses its own date formatter; attached to several, it keeps one per thread.

#include "foundation/NSObject.h"
#include "services/log/LogFormatter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class NSDateFormatter;

class QvLog : public NSObject, public LogFormatter {
public:
    QvLog() = default;

    std::string className() const override { return "QvLog"; }

    // The system-log and console sinks, each with a QvLog of its own, and the console's
    // colours. Calling it again gives each sink a fresh QvLog and adds no sink twice.
    static void initLogSetting();

    std::optional<std::string> formatLogMessage(const LogMessage& logMessage) override;
    std::string stringFromDate(std::chrono::system_clock::time_point date);
    void didAddToLogger(LogSink& logger) override;
    void willRemoveFromLogger(LogSink& logger) override;

    // How many sinks this formatter is attached to.
    std::atomic<int32_t> atomicLoggerCount { 0 };
    // Made on first use; only used while the formatter serves at most one sink.
    std::shared_ptr<NSDateFormatter> threadUnsafeDateFormatter;
};
