#include "Storage/QvLog.h"

#include "foundation/NSDateFormatter.h"
#include "foundation/NSThread.h"
#include "services/log/DDASLLogger.h"
#include "services/log/DDLog.h"
#include "services/log/DDTTYLogger.h"
#include "ui/UIColor.h"

namespace {

constexpr const char* kDateFormat = "dd HH:mm:ss:SSS";
constexpr const char* kThreadDateFormatterKey = "MyCustomFormatter_NSDateFormatter";

std::shared_ptr<NSDateFormatter> makeDateFormatter()
{
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(kDateFormat);
    return formatter;
}

const char* letterForFlag(DDLogFlag flag)
{
    switch (flag) {
    case DDLogFlagError:
        return "E";
    case DDLogFlagWarning:
        return "W";
    case DDLogFlagInfo:
        return "I";
    case DDLogFlagDebug:
        return "D";
    default:
        return "V";
    }
}

} // namespace

void QvLog::initLogSetting()
{
    auto asl = DDASLLogger::sharedInstance();
    asl->setLogFormatter(std::make_shared<QvLog>());
    DDLog::addLogger(asl, DDLogLevelAll);

    auto tty = DDTTYLogger::sharedInstance();
    tty->setLogFormatter(std::make_shared<QvLog>());
    DDLog::addLogger(tty, DDLogLevelAll);

    tty->setColorsEnabled(true);
    const auto gray = UIColor::grayColor();
    tty->setForegroundColor(UIColor::blueColor(), gray, DDLogFlagDebug);
    tty->setForegroundColor(UIColor::yellowColor(), gray, DDLogFlagWarning);
    tty->setForegroundColor(UIColor::redColor(), gray, DDLogFlagError);
    tty->setForegroundColor(UIColor::blackColor(), gray, DDLogFlagVerbose);
    tty->setForegroundColor(UIColor::greenColor(), gray, DDLogFlagInfo);
}

std::optional<std::string> QvLog::formatLogMessage(const DDLogMessage& logMessage)
{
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
    if (!threadUnsafeDateFormatter)
        threadUnsafeDateFormatter = makeDateFormatter();
    return threadUnsafeDateFormatter->stringFromDate(date);
}

void QvLog::didAddToLogger(DDAbstractLogger& /*logger*/)
{
    atomicLoggerCount.fetch_add(1);
}

void QvLog::willRemoveFromLogger(DDAbstractLogger& /*logger*/)
{
    atomicLoggerCount.fetch_add(-1);
}
