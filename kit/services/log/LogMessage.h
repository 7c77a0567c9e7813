#pragma once
// One log call as the sinks and their formatters see it. Made once per call and shared,
// read-only, by every sink that takes it.

#include "services/log/LogLevel.h"

#include <chrono>
#include <optional>
#include <string>

struct LogMessage {
    std::string message;
    LogLevel level { LogLevelOff };
    LogFlag flag { 0 };
    int context { 0 };
    std::string file;
    std::string function;
    unsigned line { 0 };
    std::optional<std::string> tag;
    std::chrono::system_clock::time_point timestamp;
};
