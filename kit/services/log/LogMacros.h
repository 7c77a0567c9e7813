#pragma once
// The log call of the application's own code: asynchronous, level verbose (31), flag verbose
// (16), context 0, with the source file, function and line, no tag. Arguments are fmt-style:
//     logVerbose("net request====>\nURL:{}\n{}", url, envelope);
// The format must be a literal, so outside text can only ever be an argument.

#include "services/log/Log.h"

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

template<typename... Args>
std::string formatLogText(fmt::format_string<Args...> format, Args&&... args)
{
    try {
        return fmt::format(format, std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        return std::string("log text could not be formatted: ") + e.what();
    }
}

#define logVerbose(...)                                                                  \
    Log::log(true, LogLevelVerbose, LogFlagVerbose, 0, __FILE__, __func__, __LINE__, \
        nullptr, formatLogText(__VA_ARGS__))
