#pragma once
// A sink that keeps the formatted lines in memory, for tests: add it with any formatter,
// log, Log::flushLog(), then read lines().
//     auto memory = std::make_shared<MemoryLogSink>();
//     memory->setLogFormatter(std::make_shared<QvLog>());
//     Log::addLogger(memory);

#include "services/log/LogSink.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class MemoryLogSink final : public LogSink {
public:
    MemoryLogSink() = default;
    ~MemoryLogSink() override;

    // The lines written so far, in order, exactly as the formatter returned them.
    std::vector<std::string> lines() const;
    // The messages behind those lines, in the same order.
    std::vector<LogMessage> messages() const;
    // True when some line contains `text`.
    bool containsText(std::string_view text) const;
    void clear();

protected:
    void writeLine(const std::string& line, const LogMessage& message) override;

private:
    mutable std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
    std::vector<LogMessage> m_messages;
};
