/*
 * Tests QvLog, the formatter that writes each message as a flag letter, a local time with
 * milliseconds and the text. Single lines are checked through formatLogMessage and stringFromDate
 * on a QvLog used alone. ProbeLog then records, on the sinks' threads, which date formatter QvLog
 * used while two sinks share it and after one of them lets go. The last test checks that
 * initLogSetting attaches the system and console sinks once each, each with a fresh QvLog, and the
 * console colours per flag.
 */
#include "LogTestSupport.h"
#include "HangGuard.h"

#include "Storage/QvLog.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSThread.h"
#include "services/log/SystemLogSink.h"
#include "services/log/Log.h"
#include "services/log/MemoryLogSink.h"
#include "services/log/ConsoleLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

const auto kNinthAfternoon = localTime(2024, 5, 9, 14, 5, 7, 42);

// Uses a fresh QvLog for each call and turns no line into <nothing>, so a missing line shows in
// the failure message.
std::string lineFor(LogFlag flag, std::chrono::system_clock::time_point when, const std::string& text)
{
    QvLog log;
    return log.formatLogMessage(*messageAt(flag, when, text)).value_or("<nothing>");
}

} // namespace

// Only the single named flags get their own letter; other values, such as 3, 0, 31 and 32, print V
// like LogFlagVerbose.
TEST(QvLogLine, LetterByExactFlagValue)
{
    struct Case {
        LogFlag flag;
        const char* letter;
    } cases[] = {
        { LogFlagError, "E" }, { LogFlagWarning, "W" }, { LogFlagInfo, "I" }, { LogFlagDebug, "D" },
        { LogFlagVerbose, "V" }, { 3, "V" }, { 0, "V" }, { 31, "V" }, { 32, "V" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineFor(c.flag, kNinthAfternoon, "x"), std::string(c.letter) + " 09 14:05:07:042 | x\n")
            << "flag " << c.flag;
}

TEST(QvLogLine, LayoutKeepsTheMessageAsItIs)
{
    // The text goes in unchanged after the bar, newlines included, and one newline ends the line.
    EXPECT_EQ(lineFor(LogFlagWarning, kNinthAfternoon, "net request====>\nURL:http://127.0.0.1/a.do\n{}"),
        "W 09 14:05:07:042 | net request====>\nURL:http://127.0.0.1/a.do\n{}\n");
    EXPECT_EQ(lineFor(LogFlagVerbose, kNinthAfternoon, ""), "V 09 14:05:07:042 | \n");
    // Percent signs and braces come out as written, so the text is not read as a format.
    EXPECT_EQ(lineFor(LogFlagVerbose, kNinthAfternoon, "100% {} %@"), "V 09 14:05:07:042 | 100% {} %@\n");
}

TEST(QvLogLine, TimeShowsMillisecondsAndTheNewDayAfterMidnight)
{
    QvLog log;
    struct Case {
        std::chrono::system_clock::time_point when;
        const char* time;
    } cases[] = {
        { localTime(2024, 5, 10, 0, 0, 0, 1), "10 00:00:00:001" },
        { localTime(2024, 5, 9, 23, 59, 59, 999), "09 23:59:59:999" },
        // Two messages in the same millisecond read the same.
        { localTime(2024, 5, 9, 14, 5, 7, 42, 100), "09 14:05:07:042" },
        { localTime(2024, 5, 9, 14, 5, 7, 42, 900), "09 14:05:07:042" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(log.stringFromDate(c.when), c.time) << "expected " << c.time;
    // Used alone, with no sink, the QvLog keeps its own date formatter with the line's pattern.
    ASSERT_TRUE(log.threadUnsafeDateFormatter);
    EXPECT_EQ(log.threadUnsafeDateFormatter->dateFormat(), "dd HH:mm:ss:SSS");
}

namespace {

// Notes, on the sink's thread, which date formatter the QvLog had at hand for each line.
class ProbeLog : public QvLog {
public:
    // One record per formatted line: the thread, the date formatter found in that thread's
    // dictionary, if any, and QvLog's own one at that moment.
    struct Visit {
        std::thread::id thread;
        std::shared_ptr<NSObject> perThread;
        std::shared_ptr<NSDateFormatter> own;
    };

    std::optional<std::string> formatLogMessage(const LogMessage& logMessage) override
    {
        // Formats first, so the lookups below see the date formatter the base call chose.
        auto line = QvLog::formatLogMessage(logMessage);
        auto& dictionary = NSThread::currentThread().threadDictionary();
        auto found = dictionary.find("MyCustomFormatter_NSDateFormatter");
        // Both sinks call in from their own threads, so visits is guarded by mutex here and in
        // takeVisits.
        std::lock_guard lock(mutex);
        visits.push_back({ std::this_thread::get_id(), found == dictionary.end() ? nullptr : found->second,
            threadUnsafeDateFormatter });
        return line;
    }

    std::vector<Visit> takeVisits()
    {
        std::lock_guard lock(mutex);
        return std::exchange(visits, {});
    }

    std::mutex mutex;
    std::vector<Visit> visits;
};

void logThree()
{
    for (int i = 0; i < 3; ++i)
        Log::log(true, LogLevelVerbose, LogFlagVerbose, 0, __FILE__, __func__, __LINE__, nullptr,
            "line " + std::to_string(i));
}

} // namespace

TEST(QvLogThreads, SharedBySinksKeepsOneDateFormatterPerThreadThenReturnsToItsOwn)
{
    auto probe = std::make_shared<ProbeLog>();
    auto first = std::make_shared<MemoryLogSink>();
    auto second = std::make_shared<MemoryLogSink>();
    first->setLogFormatter(probe);
    second->setLogFormatter(probe);
    // setLogFormatter counts each sink the formatter serves; two sinks sharing it is the case that
    // must use per-thread date formatters.
    EXPECT_EQ(probe->atomicLoggerCount.load(), 2);
    Log::addLogger(first);
    Log::addLogger(second);

    logThree();
    // Waits, within the hang guard, for the queued lines to reach both sinks before the visits are
    // read.
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    auto visits = probe->takeVisits();
    // Three lines through two sinks make six visits.
    ASSERT_EQ(visits.size(), 6u);
    std::map<std::thread::id, std::set<NSObject*>> formattersByThread;
    for (const auto& visit : visits) {
        EXPECT_NE(visit.thread, std::this_thread::get_id());
        EXPECT_TRUE(visit.perThread) << "no per-thread date formatter";
        EXPECT_FALSE(visit.own) << "the shared formatter used its own date formatter";
        formattersByThread[visit.thread].insert(visit.perThread.get());
    }
    // Each sink formats on one thread of its own, and each thread kept a single date formatter,
    // not the other's.
    ASSERT_EQ(formattersByThread.size(), 2u);
    auto a = formattersByThread.begin()->second, b = formattersByThread.rbegin()->second;
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(*a.begin(), *b.begin());
    EXPECT_EQ(first->lines(), second->lines());

    // Detached from one sink it serves only the other, with its own date formatter again.
    first->setLogFormatter(nullptr);
    EXPECT_EQ(probe->atomicLoggerCount.load(), 1);
    first->clear();
    second->clear();
    logThree();
    ASSERT_TRUE(Log::flushLog(kHangGuardSeconds));
    visits = probe->takeVisits();
    ASSERT_EQ(visits.size(), 3u);
    for (const auto& visit : visits)
        EXPECT_TRUE(visit.own) << "the formatter did not return to its own date formatter";
    // With no formatter, the first sink keeps the bare message text.
    EXPECT_EQ(first->lines(), (std::vector<std::string> { "line 0", "line 1", "line 2" }));
    ASSERT_EQ(second->lines().size(), 3u);
    EXPECT_EQ(second->lines()[2].substr(second->lines()[2].size() - 10), " | line 2\n");

    Log::removeLogger(first);
    Log::removeLogger(second);
}

class QvLogSetting : public testing::Test {
protected:
    // Removes every logger after each test so the sinks attached by initLogSetting do not reach
    // other tests.
    void TearDown() override { Log::removeAllLoggers(); }
};

TEST_F(QvLogSetting, AttachesTwoSinksEachWithItsOwnFormatterAndIsSafeToRepeat)
{
    auto asl = SystemLogSink::sharedInstance();
    auto tty = ConsoleLogSink::sharedInstance();

    QvLog::initLogSetting();
    auto firstConsoleFormatter = std::dynamic_pointer_cast<QvLog>(tty->logFormatter());
    ASSERT_TRUE(firstConsoleFormatter);
    // A second call must not add the sinks twice; it gives the console sink a new QvLog, and the
    // first one, now serving nothing, counts zero.
    QvLog::initLogSetting();

    auto loggers = Log::allLoggers();
    EXPECT_EQ(loggers.size(), 2u);
    EXPECT_EQ(std::count(loggers.begin(), loggers.end(), asl), 1);
    EXPECT_EQ(std::count(loggers.begin(), loggers.end(), tty), 1);

    auto aslFormatter = std::dynamic_pointer_cast<QvLog>(asl->logFormatter());
    auto ttyFormatter = std::dynamic_pointer_cast<QvLog>(tty->logFormatter());
    ASSERT_TRUE(aslFormatter);
    ASSERT_TRUE(ttyFormatter);
    EXPECT_NE(aslFormatter, ttyFormatter);
    EXPECT_EQ(aslFormatter->atomicLoggerCount.load(), 1);
    EXPECT_EQ(ttyFormatter->atomicLoggerCount.load(), 1);
    EXPECT_NE(firstConsoleFormatter, ttyFormatter);
    EXPECT_EQ(firstConsoleFormatter->atomicLoggerCount.load(), 0);

    // Each named flag gets its foreground colour on the same gray background; a value such as 3
    // gets no sequence.
    EXPECT_TRUE(tty->colorsEnabled());
    const std::string gray = "\x1b[48;5;244m";
    struct Case {
        LogFlag flag;
        std::string sequence;
    } cases[] = {
        { LogFlagError, "\x1b[38;5;196m" + gray },   // red
        { LogFlagWarning, "\x1b[38;5;226m" + gray }, // yellow
        { LogFlagInfo, "\x1b[38;5;46m" + gray },     // green
        { LogFlagDebug, "\x1b[38;5;21m" + gray },    // blue
        { LogFlagVerbose, "\x1b[38;5;16m" + gray },  // black
        { 3, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tty->colorSequenceForFlag(c.flag), c.sequence) << "flag " << c.flag;
}
