// The device's way to screens that nothing in the application opens (developer screens, say):
//
//   open Test TestMainViewController    makes the storyboard's screen and pushes it on the
//                                        navigation stack (or makes it the window's root, in a
//                                        navigation controller of its own, when there is none)

#include "device/Device.h"
#include "device/commands/Commands.h"
#include "foundation/RunLoop.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

namespace {

using DeviceCommands::fail;
using DeviceCommands::ok;


const char* const openUsage = "usage: open <storyboard> <identifier>";

Device::Result open(const std::vector<std::string>& words)
{
    if (words.size() != 2)
        return fail(openUsage);
    const std::string& name = words[0];
    const std::string& identifier = words[1];
    // Asked first, so that a wrong name is answered here once and not reported as a fault too.
    auto definition = UIStoryboard::registeredDefinition(name);
    if (!definition)
        return fail("there is no storyboard '" + name + "'");
    if (!definition->sceneWithIdentifier(identifier))
        return fail("the storyboard '" + name + "' has no screen '" + identifier + "'");
    auto application = UIApplication::sharedApplication();
    auto window = application ? application->keyWindow() : nullptr;
    if (!window)
        return fail("there is no window to show it in");
    auto storyboard = UIStoryboard::storyboardWithName(name);
    auto screen = storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
    if (!screen)
        return fail("the screen '" + identifier + "' could not be made");
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController())) {
        navigation->pushViewController(screen, true);
        // The animated push ends on a run-loop timer; a person sees it end before the next step.
        RunLoop::main().advance(UIViewController::kTransitionDuration + 0.05);
    } else {
        window->setRootViewController(UINavigationController::initWithRootViewController(screen));
    }
    return ok();
}

const bool registered = [] {
    Device::registerCommand("open",
        "open <storyboard> <identifier>: shows the storyboard's screen, pushed on the navigation stack "
        "(e.g. open Test TestMainViewController)",
        [](Device&, auto& words, auto&) { return open(words); });
    return true;
}();

} // namespace
