#pragma once
// Flags (one per message) and levels (sets of flags) of the logging facility, as numbers.

#include <cstdint>

using DDLogFlag = std::uint32_t;
using DDLogLevel = std::uint32_t;

inline constexpr DDLogFlag DDLogFlagError = 1;
inline constexpr DDLogFlag DDLogFlagWarning = 2;
inline constexpr DDLogFlag DDLogFlagInfo = 4;
inline constexpr DDLogFlag DDLogFlagDebug = 8;
inline constexpr DDLogFlag DDLogFlagVerbose = 16;

inline constexpr DDLogLevel DDLogLevelOff = 0;
inline constexpr DDLogLevel DDLogLevelError = DDLogFlagError;
inline constexpr DDLogLevel DDLogLevelWarning = DDLogLevelError | DDLogFlagWarning;
inline constexpr DDLogLevel DDLogLevelInfo = DDLogLevelWarning | DDLogFlagInfo;
inline constexpr DDLogLevel DDLogLevelDebug = DDLogLevelInfo | DDLogFlagDebug;
inline constexpr DDLogLevel DDLogLevelVerbose = DDLogLevelDebug | DDLogFlagVerbose; // 31
// Every bit set: minus one as a signed number.
inline constexpr DDLogLevel DDLogLevelAll = ~DDLogLevel { 0 };
