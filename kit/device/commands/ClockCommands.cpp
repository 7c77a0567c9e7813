#include "device/commands/Commands.h"

#include "device/Settling.h"
#include "foundation/RunLoop.h"

namespace DeviceCommands {

void registerClockCommands()
{
    constexpr auto allowed = Device::WhileAlertOpen::Allowed;
    Device::registerCommand("wait", "wait <seconds>: lets that much time pass", allowed, [](Device&, auto& words, auto&) {
        auto seconds = words.size() == 1 ? parseSeconds(words[0]) : std::nullopt;
        if (!seconds)
            return fail("usage: wait <seconds>");
        RunLoop::main().advance(*seconds);
        return ok();
    });
    Device::registerCommand("waitfor", "waitfor <text>: waits (at most 10 s) until the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (rest.empty())
                return fail("usage: waitfor <text>");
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
            return report.settled ? ok(text + "\n") : fail(text);
        });
}

}
