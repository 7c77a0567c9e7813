/*
 * Exercises DDLog, a process-wide logger that passes each message to the sinks added to it, each
 * sink with its own level and optional formatter. An asynchronous call queues the message and
 * returns, while each sink formats and writes on its own thread. flushLog() waits until every
 * queue is written, and a synchronous call or removeLogger() writes before returning. The
 * formatters here can hold a sink's thread, drop or throw on chosen text, and record attach and
 * detach calls. DDMemoryLogger keeps the messages and lines for the checks.
 */
#include "LogTestSupport.h"

#include "services/log/DDLog.h"
#include "services/log/DDLogMacros.h"
#include "services/log/DDMemoryLogger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Each test adds its own sinks and takes every sink away at the end.
class DDLogTest : public testing::Test {
protected:
    // DDLog is process-wide, so a sink left behind would receive the next test's messages.
    void TearDown() override { DDLog::removeAllLoggers(); }

    // Adds a memory sink at the given level; the default level takes every flag.
    std::shared_ptr<DDMemoryLogger> addMemory(DDLogLevel level = DDLogLevelAll)
    {
        auto memory = std::make_shared<DDMemoryLogger>();
        DDLog::addLogger(memory, level);
        return memory;
    }
};

void logFlag(DDLogFlag flag, const std::string& text, DDLogLevel level = DDLogLevelAll)
{
    // The leading true queues the message, unlike the false in the synchronous test. The tag is
    // null and the context is zero.
    DDLog::log(true, level, flag, 0, __FILE__, __func__, __LINE__, nullptr, text);
}

// Holds the sink's thread inside formatLogMessage until released.
class GateFormatter : public DDLogFormatter {
public:
    std::optional<std::string> formatLogMessage(const DDLogMessage& logMessage) override
    {
        // Records the thread, so a test can show that formatting ran off the caller's thread.
        thread = std::this_thread::get_id();
        entered.set_value();
        // The wait is bounded: if the test fails before releasing, the sink's thread is let go
        // after ten seconds instead of hanging.
        released.wait_for(std::chrono::seconds(10));
        return "gated " + logMessage.message;
    }

    std::promise<void> entered;
    std::shared_future<void> released;
    std::thread::id thread;
};

struct Event {
    std::string what;
    // Compared only by address, against the sink under test.
    DDAbstractLogger* logger;
    bool onLoggerThread;
    bool operator==(const Event&) const = default;
};

class RecordingFormatter : public DDLogFormatter {
public:
    explicit RecordingFormatter(std::string name)
        : name(std::move(name))
    {
    }
    std::optional<std::string> formatLogMessage(const DDLogMessage& logMessage) override
    {
        // Nullopt drops the line, and the sink writes nothing for it.
        if (logMessage.message == "drop")
            return std::nullopt;
        if (logMessage.message == "throw")
            throw std::runtime_error("bad message");
        return name + ":" + logMessage.message;
    }
    void didAddToLogger(DDAbstractLogger& logger) override { record("add " + name, logger); }
    void willRemoveFromLogger(DDAbstractLogger& logger) override { record("remove " + name, logger); }

    void record(std::string what, DDAbstractLogger& logger)
    {
        std::lock_guard lock(*mutex);
        events->push_back({ std::move(what), &logger, logger.isOnLoggerThread() });
    }

    std::string name;
    // Held through shared pointers, so two formatters can append to one ordered list under one
    // lock.
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<Event>> events = std::make_shared<std::vector<Event>>();
};

TEST_F(DDLogTest, VerboseMacroCarriesTheCallSiteAndFillsPlaceholders)
{
    auto memory = addMemory();
    const auto before = std::chrono::system_clock::now();
    // Taken on the line before the macro, so it equals the macro's own __LINE__.
    const unsigned line = __LINE__ + 1;
    DDLogVerbose("net request====>\nURL:{}\n{}", std::string("http://127.0.0.1:8080/a.do"), "{\"head\":{}}");
    ASSERT_TRUE(DDLog::flushLog());
    const auto after = std::chrono::system_clock::now();

    ASSERT_EQ(memory->messages().size(), 1u);
    const DDLogMessage m = memory->messages()[0];
    EXPECT_EQ(m.message, "net request====>\nURL:http://127.0.0.1:8080/a.do\n{\"head\":{}}");
    // The verboseOnly sink in the level test receives only "16", which shows that 16 is the
    // verbose flag.
    EXPECT_EQ(m.level, 31u);
    EXPECT_EQ(m.flag, 16u);
    EXPECT_EQ(m.context, 0);
    EXPECT_EQ(m.file, __FILE__);
    // Inside a TEST_F body, __func__ is TestBody.
    EXPECT_EQ(m.function, "TestBody");
    EXPECT_EQ(m.line, line);
    EXPECT_FALSE(m.tag);
    EXPECT_LE(before, m.timestamp);
    EXPECT_LE(m.timestamp, after);
    // Without a formatter the sink writes the message text.
    EXPECT_EQ(memory->lines(), std::vector<std::string> { m.message });
}

TEST_F(DDLogTest, LogCallReturnsBeforeTheSinkFormatsOnItsOwnThread)
{
    auto gate = std::make_shared<GateFormatter>();
    std::promise<void> release;
    gate->released = release.get_future().share();
    auto memory = addMemory();
    memory->setLogFormatter(gate);

    DDLogVerbose("handleLogout");
    // The call has returned while the sink's thread is still held inside the formatter.
    ASSERT_EQ(gate->entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // While its thread is held inside the formatter, the sink has written nothing.
    EXPECT_TRUE(memory->lines().empty());
    release.set_value();

    ASSERT_TRUE(DDLog::flushLog());
    EXPECT_EQ(memory->lines(), std::vector<std::string> { "gated handleLogout" });
    EXPECT_NE(gate->thread, std::this_thread::get_id());
}

TEST_F(DDLogTest, SinksTakeTheFlagsTheirLevelHolds)
{
    auto errorsAndWarnings = addMemory(DDLogLevelWarning);
    auto everything = addMemory(DDLogLevelAll);
    auto verboseOnly = addMemory(DDLogFlagVerbose);
    // 3 combines flags 1 and 2. Of the three sinks, only the one at DDLogLevelAll takes 32.
    for (DDLogFlag flag : { 1u, 2u, 4u, 8u, 16u, 3u, 32u })
        logFlag(flag, std::to_string(flag));
    // A call whose own level does not hold its flag reaches nobody.
    logFlag(DDLogFlagVerbose, "filtered", DDLogLevelInfo);
    ASSERT_TRUE(DDLog::flushLog());

    using Lines = std::vector<std::string>;
    // The warning level holds flags 1 and 2, so the mixed flag 3 passes as well.
    EXPECT_EQ(errorsAndWarnings->lines(), (Lines { "1", "2", "3" }));
    EXPECT_EQ(everything->lines(), (Lines { "1", "2", "4", "8", "16", "3", "32" }));
    EXPECT_EQ(verboseOnly->lines(), (Lines { "16" }));
}

TEST_F(DDLogTest, FlushWaitsForEveryQueuedMessageInOrder)
{
    auto memory = addMemory();
    auto formatted = std::make_shared<DDMemoryLogger>();
    formatted->setLogFormatter(std::make_shared<RecordingFormatter>("f"));
    DDLog::addLogger(formatted);
    // A sink added twice stays in the list once, so it writes each message only once.
    DDLog::addLogger(formatted); // kept once
    ASSERT_EQ(DDLog::allLoggers().size(), 2u);

    const int count = 2000;
    for (int i = 0; i < count; ++i)
        logFlag(DDLogFlagVerbose, std::to_string(i));
    // Returns true only after both sinks have written all 2000 messages, each in the order logged.
    ASSERT_TRUE(DDLog::flushLog());

    auto lines = memory->lines();
    auto formattedLines = formatted->lines();
    ASSERT_EQ(lines.size(), size_t(count));
    ASSERT_EQ(formattedLines.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(lines[i], std::to_string(i));
        ASSERT_EQ(formattedLines[i], "f:" + std::to_string(i));
    }
}

TEST_F(DDLogTest, RemovedOrSynchronousMessagesAreWrittenBeforeTheCallReturns)
{
    auto memory = addMemory();
    // false writes on the calling thread before the call returns, tag included.
    DDLog::log(false, DDLogLevelAll, DDLogFlagInfo, 0, __FILE__, __func__, __LINE__, "tag", "now");
    EXPECT_EQ(memory->lines(), std::vector<std::string> { "now" });
    EXPECT_EQ(memory->messages()[0].tag, "tag");

    for (int i = 0; i < 100; ++i)
        logFlag(DDLogFlagVerbose, "pending");
    // Removal first writes the 100 messages still queued for this sink, giving 1 + 100 = 101
    // lines.
    DDLog::removeLogger(memory);
    EXPECT_EQ(memory->lines().size(), 101u);
    logFlag(DDLogFlagVerbose, "after removal");
    EXPECT_TRUE(DDLog::flushLog());
    // After removal the sink receives nothing more.
    EXPECT_EQ(memory->lines().size(), 101u);
}

TEST_F(DDLogTest, SettingAFormatterReportsAttachAndDetachOnTheSinksThread)
{
    auto memory = std::make_shared<DDMemoryLogger>();
    auto one = std::make_shared<RecordingFormatter>("one");
    auto two = std::make_shared<RecordingFormatter>("two");
    two->mutex = one->mutex;
    two->events = one->events;

    memory->setLogFormatter(one);
    // Setting the same formatter again adds no second attach event.
    memory->setLogFormatter(one); // the same formatter again changes nothing
    memory->setLogFormatter(two);
    memory->setLogFormatter(nullptr);

    auto* sink = memory.get();
    // Every attach and detach runs on the sink's own thread, and the old formatter is detached
    // before the new one is attached.
    std::vector<Event> expected {
        { "add one", sink, true },
        { "remove one", sink, true },
        { "add two", sink, true },
        { "remove two", sink, true },
    };
    EXPECT_EQ(*one->events, expected);
    // A null formatter detaches the last one and leaves none set.
    EXPECT_FALSE(memory->logFormatter());
}

TEST_F(DDLogTest, AFormatterMayDropALineAndAFaultyOneCostsOnlyThatLine)
{
    auto memory = addMemory();
    memory->setLogFormatter(std::make_shared<RecordingFormatter>("f"));
    for (const char* text : { "a", "drop", "throw", "b" })
        logFlag(DDLogFlagVerbose, text);
    ASSERT_TRUE(DDLog::flushLog());
    // drop leaves no line, throw loses only its own line, and the messages after it still arrive.
    EXPECT_EQ(memory->lines(), (std::vector<std::string> { "f:a", "f:b" }));
}

TEST_F(DDLogTest, MemorySinkFindsTextForOtherTests)
{
    auto memory = addMemory();
    DDLogVerbose("net set token({})", "****");
    ASSERT_TRUE(DDLog::flushLog());
    // containsText matches a substring of a written line.
    EXPECT_TRUE(memory->containsText("token(****)"));
    EXPECT_FALSE(memory->containsText("secret"));
    memory->clear();
    EXPECT_TRUE(memory->lines().empty());
}

} // namespace
