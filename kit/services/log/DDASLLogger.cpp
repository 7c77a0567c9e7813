/*
 * Sends each formatted line to syslog through one spdlog syslog sink made at construction, at a
 * priority chosen from the message's flag.
 */
#include "services/log/DDASLLogger.h"

#include <cerrno>
#include <string_view>

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/syslog_sink.h>

namespace {

spdlog::level::level_enum levelForFlag(DDLogFlag flag)
{
    switch (flag) {
    case DDLogFlagError:
        return spdlog::level::err;
    case DDLogFlagWarning:
        return spdlog::level::warn;
    case DDLogFlagInfo:
        return spdlog::level::info;
    // Debug, verbose and any combined flag, such as 3 (error and warning), fall to debug.
    default:
        return spdlog::level::debug;
    }
}

} // namespace

std::shared_ptr<DDASLLogger> DDASLLogger::sharedInstance()
{
    static auto instance = std::make_shared<DDASLLogger>();
    return instance;
}

DDASLLogger::DDASLLogger()
    // The line is passed as it is: spdlog adds neither time nor level to it.
    : m_syslog(std::make_shared<spdlog::sinks::syslog_sink_mt>(program_invocation_short_name, LOG_PID, LOG_USER, false))
{
}

DDASLLogger::~DDASLLogger()
{
    // The queue is drained while m_syslog still exists.
    stopWorker();
}

void DDASLLogger::writeLine(const std::string& line, const DDLogMessage& message)
{
    std::string_view body = line;
    // One trailing line feed is dropped, so the record holds only the text.
    if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    spdlog::details::log_msg msg(spdlog::source_loc {}, "", levelForFlag(message.flag), body);
    m_syslog->log(msg);
}
