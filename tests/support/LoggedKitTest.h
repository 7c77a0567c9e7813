#pragma once
// A fixture whose tests read what was logged: a memory sink is attached for each test and taken
// away after it.

#include "KitTest.h"

#include "services/log/Log.h"
#include "services/log/MemoryLogSink.h"

#include <memory>
#include <string>
#include <vector>

class LoggedKitTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Log::addLogger(memory);
    }
    void TearDown() override
    {
        Log::removeLogger(memory);
        KitTest::TearDown();
    }

    // Whether a message logged so far holds the text.
    bool logged(const std::string& text)
    {
        Log::flushLog();
        return memory->containsText(text);
    }
    // The messages logged so far, in order.
    std::vector<std::string> loggedLines()
    {
        EXPECT_TRUE(Log::flushLog());
        std::vector<std::string> lines;
        for (auto& message : memory->messages())
            lines.push_back(message.message);
        return lines;
    }

    std::shared_ptr<MemoryLogSink> memory = std::make_shared<MemoryLogSink>();
};
