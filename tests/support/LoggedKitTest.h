#pragma once
// A fixture whose tests read what was logged: a memory sink is attached for each test and taken
// away after it.

#include "KitTest.h"
#include "LogCapture.h"

#include <memory>
#include <string>
#include <vector>

class LoggedKitTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        logCapture.attach();
    }
    void TearDown() override
    {
        logCapture.detach();
        KitTest::TearDown();
    }

    // Whether a message logged so far holds the text.
    bool logged(const std::string& text) { return logCapture.logged(text); }
    // The messages logged so far, in order.
    std::vector<std::string> loggedLines() { return logCapture.messages(); }

    LogCapture logCapture;
    std::shared_ptr<MemoryLogSink> memory = logCapture.memory;
};
