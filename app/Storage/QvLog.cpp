/*
 * Sets up the system-log and console sinks, and turns each message into a level letter, a
 * timestamp, " | ", the text and a newline. The sinks call didAddToLogger and
 * willRemoveFromLogger, which keep an atomic count of attachments. stringFromDate reads that count
 * on each call to choose between the formatter held in the object and one kept in the calling
 * thread's dictionary.
 */
#include "Storage/QvLog.h"

#include "foundation/NSDateFormatter.h"
#include "foundation/NSThread.h"
#include "services/log/SystemLogSink.h"
#include "services/log/Log.h"
#include "services/log/ConsoleLogSink.h"
#include "ui/UIColor.h"

namespace {

// Day of the month only, with no month or year, and a colon before the milliseconds.
constexpr const char* kDateFormat = "dd HH:mm:ss:SSS";
// The key is the same for every QvLog, so all QvLogs running on one thread share that thread's
// formatter.
constexpr const char* kThreadDateFormatterKey = "MyCustomFormatter_NSDateFormatter";

std::shared_ptr<NSDateFormatter> makeDateFormatter()
{
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(kDateFormat);
    return formatter;
}

// Any flag other than these four, LogFlagVerbose included, gives "V".
const char* letterForFlag(LogFlag flag)
{
    switch (flag) {
    case LogFlagError:
        return "E";
    case LogFlagWarning:
        return "W";
    case LogFlagInfo:
        return "I";
    case LogFlagDebug:
        return "D";
    default:
        return "V";
    }
}

} // namespace

void QvLog::initLogSetting()
{
    auto asl = SystemLogSink::sharedInstance();
    asl->setLogFormatter(std::make_shared<QvLog>());
    Log::addLogger(asl, LogLevelAll);

    auto tty = ConsoleLogSink::sharedInstance();
    tty->setLogFormatter(std::make_shared<QvLog>());
    Log::addLogger(tty, LogLevelAll);

    // Every level gets its own first colour and gray as the second.
    tty->setColorsEnabled(true);
    const auto gray = UIColor::grayColor();
    tty->setForegroundColor(UIColor::blueColor(), gray, LogFlagDebug);
    tty->setForegroundColor(UIColor::yellowColor(), gray, LogFlagWarning);
    tty->setForegroundColor(UIColor::redColor(), gray, LogFlagError);
    tty->setForegroundColor(UIColor::blackColor(), gray, LogFlagVerbose);
    tty->setForegroundColor(UIColor::greenColor(), gray, LogFlagInfo);
}

std::optional<std::string> QvLog::formatLogMessage(const LogMessage& logMessage)
{
    // An error "disk full" logged on the 9th at 14:05:07.042 gives "E 09 14:05:07:042 | disk
    // full\n"; a value is always returned.
    std::string line = letterForFlag(logMessage.flag);
    line += ' ';
    line += stringFromDate(logMessage.timestamp);
    line += " | ";
    line += logMessage.message;
    line += '\n';
    return line;
}

std::string QvLog::stringFromDate(std::chrono::system_clock::time_point date)
{
    // fetch_add(0) is an atomic read that adds nothing. A count of 0 or 1 takes the single
    // formatter below; 2 or more gives each thread its own.
    if (atomicLoggerCount.fetch_add(0) > 1) {
        // Several sinks' threads may be here at once: each thread keeps its own formatter.
        auto& dictionary = NSThread::currentThread().threadDictionary();
        auto formatter = std::dynamic_pointer_cast<NSDateFormatter>(dictionary[kThreadDateFormatterKey]);
        if (!formatter) {
            formatter = makeDateFormatter();
            dictionary[kThreadDateFormatterKey] = formatter;
        }
        return formatter->stringFromDate(date);
    }
    // Made on the first call down this path and reused after that.
    if (!threadUnsafeDateFormatter)
        threadUnsafeDateFormatter = makeDateFormatter();
    return threadUnsafeDateFormatter->stringFromDate(date);
}

void QvLog::didAddToLogger(LogSink& /*logger*/)
{
    // One attachment brings the count to 1, which still uses the object's own formatter.
    atomicLoggerCount.fetch_add(1);
}

void QvLog::willRemoveFromLogger(LogSink& /*logger*/)
{
    atomicLoggerCount.fetch_add(-1);
}
