/*
 * Hands each log line to the system log through spdlog's syslog sink, one process-wide instance,
 * at a priority chosen from the message's flag.
 */
#include "services/log/SystemLogSink.h"

#include <cerrno>
#include <string_view>

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/syslog_sink.h>

namespace {

spdlog::level::level_enum levelForFlag(LogFlag flag)
{
    switch (flag) {
    case LogFlagError:
        return spdlog::level::err;
    case LogFlagWarning:
        return spdlog::level::warn;
    case LogFlagInfo:
        return spdlog::level::info;
    // Verbose and any flag that is not exactly one of the three above, such as a combination, fall
    // here.
    default:
        return spdlog::level::debug;
    }
}

} // namespace

std::shared_ptr<SystemLogSink> SystemLogSink::sharedInstance()
{
    static auto instance = std::make_shared<SystemLogSink>();
    return instance;
}

// The identity is the program's short name, with the process id added to each entry, in the user
// facility.
SystemLogSink::SystemLogSink()
    // The line is passed as it is: spdlog adds neither time nor level to it.
    : m_syslog(std::make_shared<spdlog::sinks::syslog_sink_mt>(program_invocation_short_name, LOG_PID, LOG_USER, false))
{
}

SystemLogSink::~SystemLogSink()
{
    stopWorker();
}

void SystemLogSink::writeLine(const std::string& line, const LogMessage& message)
{
    std::string_view body = line;
    // Syslog ends each entry itself, so one trailing newline is dropped; earlier newlines stay.
    if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    spdlog::details::log_msg msg(spdlog::source_loc {}, "", levelForFlag(message.flag), body);
    m_syslog->log(msg);
}
