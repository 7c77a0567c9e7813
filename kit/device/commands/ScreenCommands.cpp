/*
 * The screen commands are registered, and each one renders the device's screen afresh. show
 * returns the rendering, while expect and absent search it for the rest of the line as a plain
 * substring and succeed or fail on the result. All three are allowed while an alert is open.
 */
#include "device/commands/Commands.h"

namespace DeviceCommands {

void registerScreenCommands()
{
    constexpr auto allowed = Device::WhileAlertOpen::Allowed;
    Device::registerCommand("show", "show: the screen", allowed, [](Device& d, auto& words, auto&) {
        // Extra words are refused rather than ignored.
        if (!words.empty())
            return fail("usage: show (it takes no words)");
        return ok(d.render());
    });
    // Each answers whether it held, so that a person sees the check was made.
    Device::registerCommand("expect", "expect <text>: fails unless the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (rest.empty())
                return fail("usage: expect <text>");
            // The match is an exact, case-sensitive substring, so "Save" also matches "Saved".
            if (d.render().find(rest) == std::string::npos)
                return fail("the screen does not show '" + rest + "'");
            return ok("the screen shows '" + rest + "'\n");
        });
    Device::registerCommand("absent", "absent <text>: fails if the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (rest.empty())
                return fail("usage: absent <text>");
            if (d.render().find(rest) != std::string::npos)
                return fail("the screen shows '" + rest + "'");
            return ok("the screen does not show '" + rest + "'\n");
        });
}

}
