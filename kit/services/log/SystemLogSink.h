#pragma once
// The system-log sink: writes each line with syslog(3), at a priority taken from the flag
// (error, warning, info, debug; verbose and any mixed flag as debug).

#include "services/log/LogSink.h"

#include <memory>

#include <spdlog/sinks/sink.h>

class SystemLogSink final : public LogSink {
public:
    // The process's system-log sink.
    static std::shared_ptr<SystemLogSink> sharedInstance();

    SystemLogSink();
    ~SystemLogSink() override;

protected:
    void writeLine(const std::string& line, const LogMessage& message) override;

private:
    spdlog::sink_ptr m_syslog;
};
