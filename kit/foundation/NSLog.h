#pragma once
// The platform's plain console log: one line on stderr,
//   "2024-05-01 12:34:56.789 qvmerchant[4242:4242] message"
// (local time, process name, process and thread id). The format is printf-style; "%@" takes
// text (std::string or const char*), as "%s" does. Any thread; each line is one write.

#include <cstdarg>
#include <string>
#include <type_traits>

void NSLogv(const char* format, va_list args);
// The C-level entry: arguments must already be printf-compatible.
void NSLogFormat(const char* format, ...);

template<typename T>
auto NSLogArgument(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else if constexpr (std::is_array_v<T>)
        return static_cast<const std::remove_extent_t<T>*>(value);
    else
        return value;
}

template<typename... Args>
void NSLog(const char* format, const Args&... args)
{
    // Anything else (a string_view, an object) would reach vsnprintf as garbage.
    static_assert((std::is_scalar_v<decltype(NSLogArgument(args))> && ...),
        "NSLog takes numbers, pointers, const char* and std::string");
    NSLogFormat(format, NSLogArgument(args)...);
}
