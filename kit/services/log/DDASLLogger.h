#pragma once
// The system-log sink: writes each line with syslog(3), at a priority taken from the flag
// (error, warning, info, debug; verbose and any mixed flag as debug).

#include "services/log/DDAbstractLogger.h"

#include <memory>

#include <spdlog/sinks/sink.h>

class DDASLLogger final : public DDAbstractLogger {
public:
    // The process's system-log sink.
    static std::shared_ptr<DDASLLogger> sharedInstance();

    DDASLLogger();
    ~DDASLLogger() override;

protected:
    void writeLine(const std::string& line, const DDLogMessage& message) override;

private:
    spdlog::sink_ptr m_syslog;
};
