#include "device/commands/Commands.h"

#include "ui/UIApplication.h"
#include "ui/UIKeyboard.h"
#include "ui/UITextInputMode.h"

#include <map>

namespace DeviceCommands {

namespace {

Device::Result keyboard(const std::vector<std::string>& words)
{
    const char* usage = "usage: keyboard show <height> | keyboard hide | keyboard language <language>";
    if (words.size() == 2 && words[0] == "show") {
        auto height = parseSeconds(words[1]);
        if (!height || *height <= 0)
            return fail(usage);
        UIKeyboard::show(*height);
        return ok();
    }
    if (words.size() == 1 && words[0] == "hide") {
        UIKeyboard::hide();
        return ok();
    }
    // "keyboard zh-Hans" as well: the language was once the command's only word.
    bool named = words.size() == 2 && words[0] == "language";
    if (!named && (words.size() != 1 || words[0] == "show" || words[0] == "language"))
        return fail(usage);
    UITextInputMode::currentInputMode()->setPrimaryLanguage(words.back());
    return ok();
}

Device::Result state(const std::vector<std::string>& words)
{
    static const std::map<std::string, UIApplicationState> states {
        { "active", UIApplicationStateActive },
        { "inactive", UIApplicationStateInactive },
        { "background", UIApplicationStateBackground },
    };
    auto it = words.size() == 1 ? states.find(words[0]) : states.end();
    if (it == states.end())
        return fail("usage: state <active | inactive | background>");
    UIApplication::sharedApplication()->setApplicationState(it->second);
    return ok();
}

}

void registerDeviceCommands()
{
    Device::registerCommand("keyboard",
        "keyboard show <height> | hide | language <zh-Hans | en-US>: the on-screen keyboard and its input language",
        [](Device&, auto& words, auto&) { return keyboard(words); });
    // The home button works whatever the screen shows.
    Device::registerCommand("state", "state <active | inactive | background>", Device::WhileAlertOpen::Allowed,
        [](Device&, auto& words, auto&) { return state(words); });
}

}
