/*
 * Implements the `keyboard` and `state` commands and registers them with `Device`. `keyboard`
 * shows the on-screen keyboard at a height checked against the key window, hides it, or sets the
 * current input mode's language to one of two known keyboards. `state` moves the shared
 * application between active, inactive and background. Both answer with a line saying what
 * changed, or that nothing had to.
 */
#include "device/commands/Commands.h"

#include "ui/UIApplication.h"
#include "ui/UIKeyboard.h"
#include "ui/UITextInputMode.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace DeviceCommands {

namespace {

// The keyboards the phone offers here: one that composes Chinese (pinyin), one that does not.
const std::string kKeyboardLanguages[] { "zh-Hans", "en-US" };

Device::Result keyboard(const std::vector<std::string>& words)
{
    const char* usage = "usage: keyboard show <height> | keyboard hide | keyboard language <language>";
    if (words.size() == 2 && words[0] == "show") {
        // A keyboard takes part of the screen: from a point to the screen's whole height.
        auto window = UIApplication::sharedApplication()->keyWindow();
        // Without a key window, or with one of zero height, 480 points is the upper bound.
        const double tallest = window && window->bounds().height() > 0 ? window->bounds().height() : 480;
        // `parseSeconds` serves here as a parser of non-negative numbers. Zero passes it but is
        // refused just below, so `keyboard show 0` fails.
        auto height = parseSeconds(words[1]);
        if (!height || *height <= 0 || *height > tallest)
            return fail("keyboard show <height>: the height is more than 0 and at most the screen's " + std::to_string(static_cast<long>(tallest))
                + " points");
        UIKeyboard::show(*height);
        return ok();
    }
    if (words.size() == 1 && words[0] == "hide") {
        UIKeyboard::hide();
        return ok();
    }
    // "keyboard zh-Hans" as well: the language was once the command's only word.
    bool named = words.size() == 2 && words[0] == "language";
    // A bare word counts only when it is a known language, so an unknown single word gets the
    // usage line rather than the language error.
    bool bare = words.size() == 1 && std::find(std::begin(kKeyboardLanguages), std::end(kKeyboardLanguages), words[0]) != std::end(kKeyboardLanguages);
    if (!named && !bare)
        return fail(usage);
    // `words.back()` is the language in both forms: the second word, or the only one.
    if (std::find(std::begin(kKeyboardLanguages), std::end(kKeyboardLanguages), words.back()) == std::end(kKeyboardLanguages))
        return fail("keyboard language <language>: the keyboards are zh-Hans (composes Chinese) and en-US");
    auto mode = UITextInputMode::currentInputMode();
    // The language is compared before it is set, so the answer can say "already"; it is set either
    // way.
    const bool changed = mode->primaryLanguage() != words.back();
    mode->setPrimaryLanguage(words.back());
    return ok("the keyboard's language is " + words.back() + (changed ? "" : " already") + "\n");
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
    auto application = UIApplication::sharedApplication();
    const auto before = application->applicationState();
    // `setApplicationState` is not called when the state already matches.
    if (before == it->second)
        return ok("the application is already " + words[0] + "\n");
    application->setApplicationState(it->second);
    // Any state other than active or inactive is named background.
    std::string was = before == UIApplicationStateActive ? "active" : before == UIApplicationStateInactive ? "inactive" : "background";
    return ok("the application is now " + words[0] + " (it was " + was + ")\n");
}

}

void registerDeviceCommands()
{
    // `keyboard` is registered without `WhileAlertOpen::Allowed`, unlike `state`.
    Device::registerCommand("keyboard",
        "keyboard show <height> | hide | language <zh-Hans | en-US>: the on-screen keyboard and its input language",
        [](Device&, auto& words, auto&) { return keyboard(words); });
    // The home button works whatever the screen shows.
    Device::registerCommand("state", "state <active | inactive | background>", Device::WhileAlertOpen::Allowed,
        [](Device&, auto& words, auto&) { return state(words); });
}

}
