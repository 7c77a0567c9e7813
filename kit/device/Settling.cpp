/*
 * Drives the main run loop until pending work is done or a bound passes. `settle` and `waitFor`
 * repeat one cycle: run what is posted, wait in real time for outside work such as transfer
 * replies (up to a wall deadline), then step the clock to the next timer. `settle` stops at timers
 * beyond `kTimerHorizon` or after `kMaxClockSeconds` of clock time and fills a `Report`, which
 * `describe` turns into one line.
 */
#include "device/Settling.h"

#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Settling {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point wallDeadline()
{
    // The bound in seconds is converted to the steady clock's own tick type; `steady_clock` does
    // not move when the system time is changed.
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxWallSeconds));
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

}

Report settle()
{
    auto& loop = RunLoop::main();
    const auto wallStart = Clock::now();
    const auto deadline = wallDeadline();
    const double clockStart = loop.now();
    const auto tasksBefore = loop.stats().taskCount;
    Report report;
    while (true) {
        loop.runPending();
        auto pending = loop.pending();
        // A post made by a task that just ran is run on the next pass, before any waiting or clock
        // step.
        if (pending.runnable)
            continue;
        if (pending.outsideWork > 0) {
            // The real-time deadline is checked only while outside work is outstanding; once it
            // passes, the report is marked unsettled with the count still in flight.
            if (Clock::now() >= deadline) {
                report.settled = false;
                report.outstanding = pending.outsideWork;
                break;
            }
            loop.waitForWork(deadline);
            continue;
        }
        const double now = loop.now();
        // A timer is stepped to only when it is within `kTimerHorizon` of now and the clock has
        // moved less than `kMaxClockSeconds` in all. For example, a timer 0.4 s ahead after 3 s
        // moved advances the clock 0.4 s. `max` keeps an overdue timer from giving a negative
        // step.
        if (pending.nextTimer && *pending.nextTimer - now <= kTimerHorizon && now - clockStart < kMaxClockSeconds) {
            loop.advance(std::max(0.0, *pending.nextTimer - now));
            ++report.timerSteps;
            continue;
        }
        break;
    }
    // The loop keeps a running total of tasks, so only tasks run during this settle are counted.
    report.tasks = loop.stats().taskCount - tasksBefore;
    report.clockSeconds = loop.now() - clockStart;
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return report;
}

std::string describe(const Report& report)
{
    if (!report.settled)
        return "still waiting for " + std::to_string(report.outstanding) + " transfer(s) after " + seconds(kMaxWallSeconds);
    if (report.tasks == 0)
        return "settled: nothing was pending";
    return "settled: " + std::to_string(report.tasks) + " task(s) ran, " + std::to_string(report.timerSteps)
        + " timer step(s), the clock moved " + seconds(report.clockSeconds) + ", replies took " + seconds(report.wallSeconds);
}

bool waitFor(const std::function<bool()>& condition)
{
    auto& loop = RunLoop::main();
    // On the real clock, timers fire as time passes.
    if (!loop.isVirtualClock())
        return loop.waitUntil(condition, kMaxWallSeconds);
    // On the virtual clock, timers fire only when stepped to, so this loop steps the clock itself.
    const auto deadline = wallDeadline();
    const double clockStart = loop.now();
    while (true) {
        loop.runPending();
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        auto pending = loop.pending();
        if (pending.runnable)
            continue;
        if (pending.outsideWork > 0) {
            loop.waitForWork(deadline);
            continue;
        }
        // No horizon applies here: any timer up to `kMaxClockSeconds` past the start is stepped
        // to, so a condition reached only by a later timer can still come true.
        if (pending.nextTimer && *pending.nextTimer - clockStart <= kMaxClockSeconds) {
            loop.advance(std::max(0.0, *pending.nextTimer - loop.now()));
            continue;
        }
        // Nothing is runnable, nothing is in flight and no timer is in reach, so the condition can
        // no longer change.
        return false;
    }
}

}
