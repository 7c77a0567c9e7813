#pragma once
// Letting the application's pending work run, as a person waits for a screen to settle: posts
// to the main queue, the replies of transfers in flight (waited for, bounded in real time) and
// timers due soon, with the clock stepped on to each (virtual or real).

#include <cstdint>
#include <functional>
#include <string>

namespace Settling {

// Timers further ahead than this are left for later: a toast's auto-hide, a periodic poll.
inline constexpr double kTimerHorizon = 1.0;
// The bounds of one settle or wait: seconds of clock time moved, seconds of real time waited.
inline constexpr double kMaxClockSeconds = 10.0;
inline constexpr double kMaxWallSeconds = 10.0;

struct Report {
    // False when transfers were still going as the real-time bound passed.
    bool settled { true };
    int outstanding { 0 };
    std::uint64_t tasks { 0 };
    int timerSteps { 0 };
    double clockSeconds { 0 };
    double wallSeconds { 0 };
};

// Runs what is pending until nothing is: posts, replies as they come, and each timer due within
// kTimerHorizon of the clock.
Report settle();
// What the settle did, in a line for the person.
std::string describe(const Report& report);

// Runs the loop until the condition holds, with replies as they come and, on the virtual clock,
// the clock stepped from timer to timer; false once nothing more can come or a bound passes.
bool waitFor(const std::function<bool()>& condition);

}
