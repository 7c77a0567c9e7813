#pragma once
// What is logged while a test runs, kept in a memory sink: attach() adds the sink to the log,
// detach() (or the end of the capture) flushes the log and takes the sink away. The readers
// flush first, so they see every line logged before the call.

#include "HangGuard.h"

#include "services/log/Log.h"
#include "services/log/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class LogCapture {
public:
    // With a formatter the lines read as that log writes them; without, as the sink's default.
    explicit LogCapture(std::shared_ptr<LogFormatter> formatter = nullptr)
    {
        if (formatter)
            memory->setLogFormatter(std::move(formatter));
    }
    ~LogCapture() { detach(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void attach()
    {
        if (!m_attached)
            Log::addLogger(memory);
        m_attached = true;
    }
    void detach()
    {
        if (!m_attached)
            return;
        Log::flushLog(kHangGuardSeconds);
        Log::removeLogger(memory);
        m_attached = false;
    }

    // Whether a line logged so far holds the text.
    bool logged(const std::string& text)
    {
        flush();
        return memory->containsText(text);
    }
    // The formatted lines logged so far, in order.
    std::vector<std::string> lines()
    {
        flush();
        return memory->lines();
    }
    // The messages behind them, unformatted.
    std::vector<std::string> messages()
    {
        flush();
        std::vector<std::string> texts;
        for (auto& message : memory->messages())
            texts.push_back(message.message);
        return texts;
    }

    const std::shared_ptr<MemoryLogSink> memory = std::make_shared<MemoryLogSink>();

private:
    static void flush() { EXPECT_TRUE(Log::flushLog(kHangGuardSeconds)) << "the log did not drain"; }

    bool m_attached { false };
};
