#pragma once
// How long a test waits for what normal work brings within milliseconds (a reply on loopback, a
// thread's step, a prompt): only a hang ever reaches it, never a loaded machine or a sanitizer
// build. Waits that must run out (to show that nothing comes) take bounds of their own.

#include <chrono>

inline constexpr std::chrono::seconds kHangGuard { 30 };
inline constexpr double kHangGuardSeconds = 30.0;
