#pragma once
// Flags (one per message) and levels (sets of flags) of the logging facility, as numbers.

#include <cstdint>

using LogFlag = std::uint32_t;
using LogLevel = std::uint32_t;

inline constexpr LogFlag LogFlagError = 1;
inline constexpr LogFlag LogFlagWarning = 2;
inline constexpr LogFlag LogFlagInfo = 4;
inline constexpr LogFlag LogFlagDebug = 8;
inline constexpr LogFlag LogFlagVerbose = 16;

inline constexpr LogLevel LogLevelOff = 0;
inline constexpr LogLevel LogLevelError = LogFlagError;
inline constexpr LogLevel LogLevelWarning = LogLevelError | LogFlagWarning;
inline constexpr LogLevel LogLevelInfo = LogLevelWarning | LogFlagInfo;
inline constexpr LogLevel LogLevelDebug = LogLevelInfo | LogFlagDebug;
inline constexpr LogLevel LogLevelVerbose = LogLevelDebug | LogFlagVerbose; // 31
// Every bit set: minus one as a signed number.
inline constexpr LogLevel LogLevelAll = ~LogLevel { 0 };
