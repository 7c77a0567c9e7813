/*
 * Registers the `wait`, `waitfor` and `settle` commands, all allowed while an alert is open.
 * `wait` moves the clock on by a given number of seconds in steps, checking for an interrupt
 * between them. `waitfor` and `settle` hand their work to `Settling` and turn its result into a
 * command result.
 */
#include "device/commands/Commands.h"

#include "device/Settling.h"
#include "foundation/RunLoop.h"

#include <algorithm>
#include <cstdio>

namespace DeviceCommands {

namespace {

// More clock time than a person would wait in one go, and past which the clock's arithmetic
// loses its precision.
constexpr double kLongestWait = 24 * 60 * 60;

// Lets the time pass in steps (timer to timer on the virtual clock, short slices on the real
// one) so that Ctrl-C or a `quit` typed meanwhile ends it at once.
Device::Result wait(const std::vector<std::string>& words)
{
    const std::string usage = "usage: wait <seconds> (a number from 0 to " + std::to_string(static_cast<long>(kLongestWait)) + ")";
    auto seconds = words.size() == 1 ? parseSeconds(words[0]) : std::nullopt;
    if (!seconds)
        return fail(usage);
    if (*seconds > kLongestWait)
        return fail("wait " + words[0] + ": at most " + std::to_string(static_cast<long>(kLongestWait)) + " s (one day) of clock time");
    auto& loop = RunLoop::main();
    const double start = loop.now();
    const double end = start + *seconds;
    while (!Device::interruptRequested()) {
        const double now = loop.now();
        if (now >= end)
            break;
        // On the virtual clock each step stops at the next timer, so timers fire in order and an
        // interrupt is seen between them. For example, `wait 5` with a timer 1.2 s ahead steps 1.2
        // s and then 3.8 s. On the real clock, 0.05 s slices keep Ctrl-C prompt.
        double step = end - now;
        if (loop.isVirtualClock()) {
            auto next = loop.pending().nextTimer;
            if (next && *next > now)
                step = std::min(step, *next - now);
        } else {
            step = std::min(step, 0.05);
        }
        loop.advance(step);
    }
    // The clock falls short of the end only when an interrupt stopped the loop.
    if (loop.now() < end) {
        char text[96];
        std::snprintf(text, sizeof text, "wait ended early: interrupted after %.2f s of %.2f s\n", loop.now() - start, *seconds);
        return ok(text);
    }
    return ok();
}

}

void registerClockCommands()
{
    constexpr auto allowed = Device::WhileAlertOpen::Allowed;
    Device::registerCommand("wait", "wait <seconds>: lets that much time pass (at most a day; Ctrl-C or quit ends it)", allowed,
        [](Device&, auto& words, auto&) { return wait(words); });
    Device::registerCommand("waitfor", "waitfor <text>: waits (at most 10 s) until the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (rest.empty())
                return fail("usage: waitfor <text>");
            // The whole rendered screen is searched as plain text after each pass of pending work.
            if (!Settling::waitFor([&] { return d.render().find(rest) != std::string::npos; }))
                return fail("the screen did not show '" + rest + "' within 10 s");
            return ok();
        });
    Device::registerCommand("settle", "settle: runs what is pending (posts, replies, timers due within 1 s) until nothing is", allowed,
        [](Device&, auto& words, auto&) {
            if (!words.empty())
                return fail("usage: settle");
            auto report = Settling::settle();
            std::string text = Settling::describe(report);
            // A settle cut short by the real-time bound still gets its line, but as a failure.
            return report.settled ? ok(text + "\n") : fail(text);
        });
}

}
