/*
 * Exercises Log, a process-wide logger that passes each message to the sinks added to it, each
 * sink with its own level and optional formatter. An asynchronous call queues the message and
 * returns, while each sink formats and writes on its own thread. flushLog() with a timeout in
 * seconds waits until every queue is written, and a synchronous call or removeLogger() writes
 * before returning. Messages longer than Log::maximumMessageLength are cut with a marker. The
 * waits use kHangGuard, so a stuck sink fails a test instead of hanging it.
 */
#include "LogTestSupport.h"
#include "HangGuard.h"

#include "services/log/Log.h"
#include "services/log/LogMacros.h"
#include "services/log/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Each test adds its own sinks and takes every sink away at the end.
class LogTest : public testing::Test {
protected:
    // Log is process-wide, so a sink left behind would receive the next test's messages.
    void TearDown() override { Log::removeAllLoggers(); }

    // Adds a memory sink at the given level; the default level takes every flag.
    std::shared_ptr<MemoryLogSink> addMemory(LogLevel level = LogLevelAll)
    {
        auto memory = std::make_shared<MemoryLogSink>();
        Log::addLogger(memory, level);
        return memory;
    }
};

void logFlag(LogFlag flag, const std::string& text, LogLevel level = LogLevelAll)
{
    // The leading true queues the message, unlike the false in the synchronous test. The tag is
    // null and the context is zero.
    Log::log(true, level, flag, 0, __FILE__, __func__, __LINE__, nullptr, text);
}

// Holds the sink's thread inside formatLogMessage until released.
class GateFormatter : public LogFormatter {
public:
    std::optional<std::string> formatLogMessage(const LogMessage& logMessage) override
    {
        // Records the thread, so a test can show that formatting ran off the caller's thread.
        thread = std::this_thread::get_id();
        entered.set_value();
        // The wait is bounded by kHangGuard, so a test that fails before releasing does not leave
        // the sink's thread stuck.
        released.wait_for(kHangGuard);
        return "gated " + logMessage.message;
    }

    std::promise<void> entered;
    std::shared_future<void> released;
    std::thread::id thread;
};

struct Event {
    std::string what;
    // Compared only by address, against the sink under test.
    LogSink* logger;
    bool onLoggerThread;
    bool operator==(const Event&) const = default;
};

class RecordingFormatter : public LogFormatter {
public:
    explicit RecordingFormatter(std::string name)
        : name(std::move(name))
    {
    }
    std::optional<std::string> formatLogMessage(const LogMessage& logMessage) override
    {
        // Nullopt drops the line, and the sink writes nothing for it.
        if (logMessage.message == "drop")
            return std::nullopt;
        if (logMessage.message == "throw")
            throw std::runtime_error("bad message");
        return name + ":" + logMessage.message;
    }
    void didAddToLogger(LogSink& logger) override { record("add " + name, logger); }
    void willRemoveFromLogger(LogSink& logger) override { record("remove " + name, logger); }

    void record(std::string what, LogSink& logger)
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

TEST_F(LogTest, VerboseMacroCarriesTheCallSiteAndFillsPlaceholders)
{
    auto memory = addMemory();
    const auto before = std::chrono::system_clock::now();
    // Taken on the line before the macro, so it equals the macro's own __LINE__.
    const unsigned line = __LINE__ + 1;
    logVerbose("net request====>\nURL:{}\n{}", std::string("http://127.0.0.1:8080/a.do"), "{\"head\":{}}");
    // The same guard bounds the flush, so a stuck sink makes the assertion fail instead of
    // blocking the run.
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    const auto after = std::chrono::system_clock::now();

    ASSERT_EQ(memory->messages().size(), 1u);
    const LogMessage m = memory->messages()[0];
    EXPECT_EQ(m.message, "net request====>\nURL:http://127.0.0.1:8080/a.do\n{\"head\":{}}");
    EXPECT_EQ(m.level, 31u);
    // The verboseOnly sink in the level test receives only "16", which shows that 16 is the
    // verbose flag.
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

// A message carries at most Log::maximumMessageLength bytes, whether it comes formatted by the
// macro or whole to the log call; the cut never splits a character and says how much it left out.
TEST_F(LogTest, ALongMessageIsCutWithAMarkerOfWhatWasLeftOut)
{
    const std::size_t bound = Log::maximumMessageLength;
    const std::string han = "店"; // three bytes in UTF-8
    struct Case {
        const char* name;
        std::string text;
        bool cut;
    };
    // Text exactly at the bound is kept whole, and one more byte forces a cut. The last case puts
    // 100 three-byte characters, 300 bytes in all, after bound - 100 plain bytes. The text then
    // runs 200 bytes past the bound, so any cut near the end falls inside the multibyte run.
    const Case cases[] = {
        { "at the bound", std::string(bound, 'a'), false },
        { "one byte past it", std::string(bound + 1, 'a'), true },
        { "a reply's worth past it", std::string(bound + 12345, 'a'), true },
        { "characters across the cut", std::string(bound - 100, 'a') + [&] { std::string t; for (int i = 0; i < 100; ++i) t += han; return t; }(), true },
    };
    // Both paths must cut: the macro's formatted result and a whole string passed straight to
    // Log::log.
    for (bool throughMacro : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughMacro ? ", through the macro" : ", to the log call"));
            // A fresh sink for each case, removed again below, so each sink holds exactly one
            // message.
            auto memory = addMemory();
            if (throughMacro)
                logVerbose("{}", c.text);
            else
                logFlag(LogFlagVerbose, c.text);
            ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
            ASSERT_EQ(memory->messages().size(), 1u);
            const std::string message = memory->messages()[0].message;
            Log::removeLogger(memory);
            // The bound includes the marker, which costs 16 bytes plus the digits of N: three for
            // the ellipsis, two for " [" and eleven for " bytes cut]". The kept start gives up at
            // least that much room.
            EXPECT_LE(message.size(), bound);
            if (!c.cut) {
                EXPECT_EQ(message, c.text);
                continue;
            }
            // "<start of the text>… [N bytes cut]", the start and N adding up to the whole text.
            const auto marker = message.rfind("\u2026 [");
            // rfind takes the last occurrence, which is the marker appended by the cut.
            ASSERT_NE(marker, std::string::npos);
            const std::string kept = message.substr(0, marker);
            EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
            // N counts exactly the bytes left out. For one byte past the bound with a two-digit N,
            // the marker takes 18 bytes. A message filling the bound would then keep bound - 18
            // bytes and report 19.
            EXPECT_EQ(message.substr(marker), "\u2026 [" + std::to_string(c.text.size() - kept.size()) + " bytes cut]");
            // Keeps more than bound - 100 bytes of text, so the cut throws away only what the
            // marker and character alignment need.
            EXPECT_GT(kept.size(), bound - 100);
            // A UTF-8 continuation byte has 10 in its top two bits. The first byte left out must
            // not be one, so the kept start ends on a whole character.
            EXPECT_NE(static_cast<unsigned char>(c.text[kept.size()]) & 0xC0, 0x80) << "the cut falls between characters";
        }
    }
}

TEST_F(LogTest, LogCallReturnsBeforeTheSinkFormatsOnItsOwnThread)
{
    auto gate = std::make_shared<GateFormatter>();
    std::promise<void> release;
    gate->released = release.get_future().share();
    auto memory = addMemory();
    memory->setLogFormatter(gate);

    logVerbose("handleLogout");
    // The call has returned while the sink's thread is still held inside the formatter.
    ASSERT_EQ(gate->entered.get_future().wait_for(kHangGuard), std::future_status::ready);
    // While its thread is held inside the formatter, the sink has written nothing.
    EXPECT_TRUE(memory->lines().empty());
    release.set_value();

    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    EXPECT_EQ(memory->lines(), std::vector<std::string> { "gated handleLogout" });
    EXPECT_NE(gate->thread, std::this_thread::get_id());
}

TEST_F(LogTest, SinksTakeTheFlagsTheirLevelHolds)
{
    auto errorsAndWarnings = addMemory(LogLevelWarning);
    auto everything = addMemory(LogLevelAll);
    auto verboseOnly = addMemory(LogFlagVerbose);
    // 3 combines flags 1 and 2. Of the three sinks, only the one at LogLevelAll takes 32.
    for (LogFlag flag : { 1u, 2u, 4u, 8u, 16u, 3u, 32u })
        logFlag(flag, std::to_string(flag));
    // A call whose own level does not hold its flag reaches nobody.
    logFlag(LogFlagVerbose, "filtered", LogLevelInfo);
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));

    using Lines = std::vector<std::string>;
    // The warning level holds flags 1 and 2, so the mixed flag 3 passes as well.
    EXPECT_EQ(errorsAndWarnings->lines(), (Lines { "1", "2", "3" }));
    EXPECT_EQ(everything->lines(), (Lines { "1", "2", "4", "8", "16", "3", "32" }));
    EXPECT_EQ(verboseOnly->lines(), (Lines { "16" }));
}

TEST_F(LogTest, FlushWaitsForEveryQueuedMessageInOrder)
{
    auto memory = addMemory();
    auto formatted = std::make_shared<MemoryLogSink>();
    formatted->setLogFormatter(std::make_shared<RecordingFormatter>("f"));
    Log::addLogger(formatted);
    // A sink added twice stays in the list once, so it writes each message only once.
    Log::addLogger(formatted); // kept once
    ASSERT_EQ(Log::allLoggers().size(), 2u);

    const int count = 2000;
    for (int i = 0; i < count; ++i)
        logFlag(LogFlagVerbose, std::to_string(i));
    // Returns true only after both sinks have written all 2000 messages, each in the order logged.
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));

    auto lines = memory->lines();
    auto formattedLines = formatted->lines();
    ASSERT_EQ(lines.size(), size_t(count));
    ASSERT_EQ(formattedLines.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(lines[i], std::to_string(i));
        ASSERT_EQ(formattedLines[i], "f:" + std::to_string(i));
    }
}

TEST_F(LogTest, RemovedOrSynchronousMessagesAreWrittenBeforeTheCallReturns)
{
    auto memory = addMemory();
    // false writes on the calling thread before the call returns, tag included.
    Log::log(false, LogLevelAll, LogFlagInfo, 0, __FILE__, __func__, __LINE__, "tag", "now");
    EXPECT_EQ(memory->lines(), std::vector<std::string> { "now" });
    EXPECT_EQ(memory->messages()[0].tag, "tag");

    for (int i = 0; i < 100; ++i)
        logFlag(LogFlagVerbose, "pending");
    // Removal first writes the 100 messages still queued for this sink, giving 1 + 100 = 101
    // lines.
    Log::removeLogger(memory);
    EXPECT_EQ(memory->lines().size(), 101u);
    logFlag(LogFlagVerbose, "after removal");
    EXPECT_TRUE(Log::flushLog(kHangGuardSeconds));
    // After removal the sink receives nothing more.
    EXPECT_EQ(memory->lines().size(), 101u);
}

TEST_F(LogTest, SettingAFormatterReportsAttachAndDetachOnTheSinksThread)
{
    auto memory = std::make_shared<MemoryLogSink>();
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

TEST_F(LogTest, AFormatterMayDropALineAndAFaultyOneCostsOnlyThatLine)
{
    auto memory = addMemory();
    memory->setLogFormatter(std::make_shared<RecordingFormatter>("f"));
    for (const char* text : { "a", "drop", "throw", "b" })
        logFlag(LogFlagVerbose, text);
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    // drop leaves no line, throw loses only its own line, and the messages after it still arrive.
    EXPECT_EQ(memory->lines(), (std::vector<std::string> { "f:a", "f:b" }));
}

TEST_F(LogTest, MemorySinkFindsTextForOtherTests)
{
    auto memory = addMemory();
    logVerbose("net set token({})", "****");
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    // containsText matches a substring of a written line.
    EXPECT_TRUE(memory->containsText("token(****)"));
    EXPECT_FALSE(memory->containsText("secret"));
    memory->clear();
    EXPECT_TRUE(memory->lines().empty());
}

} // namespace
