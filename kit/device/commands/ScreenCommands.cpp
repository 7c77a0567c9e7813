#include "device/commands/Commands.h"

namespace DeviceCommands {

void registerScreenCommands()
{
    constexpr auto allowed = Device::WhileAlertOpen::Allowed;
    Device::registerCommand("show", "show: the screen", allowed, [](Device& d, auto&, auto&) { return ok(d.render()); });
    Device::registerCommand("expect", "expect <text>: fails unless the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (d.render().find(rest) == std::string::npos)
                return fail("the screen does not show '" + rest + "'");
            return ok();
        });
    Device::registerCommand("absent", "absent <text>: fails if the screen shows the text", allowed,
        [](Device& d, auto&, const std::string& rest) {
            if (d.render().find(rest) != std::string::npos)
                return fail("the screen shows '" + rest + "'");
            return ok();
        });
}

}
