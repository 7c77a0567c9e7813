/*
 * Builds wall-clock times in the local time zone and verbose log messages at a chosen time, so the
 * logging tests can state expected text in local hours.
 */
#pragma once
// Small helpers for the logging tests: times built in local time, and messages at a time.

#include "services/log/LogMessage.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

inline std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
    int second, int millisecond, int extraMicroseconds = 0)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The value -1 lets mktime work out daylight saving itself, so hour 14 stays 14 on the local
    // clock in summer and winter alike.
    tm.tm_isdst = -1;
    auto seconds = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    return seconds + std::chrono::milliseconds(millisecond) + std::chrono::microseconds(extraMicroseconds);
}

inline std::shared_ptr<LogMessage> messageAt(LogFlag flag, std::chrono::system_clock::time_point when,
    std::string text)
{
    auto message = std::make_shared<LogMessage>();
    message->message = std::move(text);
    message->level = LogLevelVerbose;
    message->flag = flag;
    message->timestamp = when;
    return message;
}
