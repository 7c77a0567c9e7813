/*
 * Registers three terminal commands that act on the running interface: tap a view, press the
 * navigation bar's back button, and answer an alert. Each handler checks the screen first and
 * returns fail() with a readable reason, or ok() once the action is delivered. Only the alert
 * command is registered with WhileAlertOpen::Allowed.
 */
#include "device/commands/Commands.h"

#include "foundation/RunLoop.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIEventDelivery.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

namespace DeviceCommands {

namespace {

Device::Result tap(Device& device, const std::string& target)
{
    if (target.empty())
        return fail("usage: tap <outlet | #tag | shown text>");
    auto view = device.findView(target);
    if (!view)
        return fail("nothing visible matches '" + target + "'");
    // A view that is found may still be refused, with tapRefusal's reason, before any touch is
    // sent.
    if (auto refusal = tapRefusal(view))
        return fail("'" + target + "' cannot be tapped: " + *refusal);
    if (!deliverTap(view))
        return fail("'" + target + "' does not respond to a tap");
    return ok();
}

Device::Result back()
{
    auto window = UIApplication::sharedApplication()->keyWindow();
    // A screen presented over the others has no back button; the bar lies under it.
    auto root = window ? window->rootViewController() : nullptr;
    // Walks the chain of screens presented from the root, so that a covering screen is reported
    // before the bar under it is used.
    for (auto presented = root ? root->presentedViewController() : nullptr; presented; presented = presented->presentedViewController()) {
        if (std::dynamic_pointer_cast<BarcodeReaderViewController>(presented))
            return fail("the barcode reader is shown and has no back button: leave it with scan cancel");
        // Only a loaded, shown view placed directly in the window counts as covering; other
        // presented controllers are passed over.
        if (presented->isViewLoaded() && presented->view()->superview() == window && !presented->view()->isHidden())
            return fail("a screen is presented over the others and has no back button");
    }
    // Only a navigation controller at the window's root is used, and one with fewer than two
    // screens leaves nothing to pop.
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    if (!navigation || navigation->viewControllers().size() < 2)
        return fail("there is no screen to go back to");
    auto top = navigation->topViewController();
    if (navigation->isNavigationBarHidden() || top->navigationItem()->hidesBackButton())
        return fail("the back button is not shown");
    navigation->popViewControllerAnimated(true);
    // The animated transition ends on a run-loop timer; a person sees it end before the next step.
    RunLoop::main().advance(UIViewController::kTransitionDuration + 0.05);
    return ok();
}

Device::Result answerAlert(const std::string& button)
{
    auto alerts = UIAlertView::shownAlerts();
    if (alerts.empty())
        return fail("no alert is shown");
    auto alert = alerts.back();
    for (long i = 0; i < alert->numberOfButtons(); ++i) {
        // Each index is tried by title, then by number, in order: with buttons titled "1" and
        // "OK", the answer 1 taps the first button.
        if (alert->buttonTitleAtIndex(i) == button || std::to_string(i) == button) {
            alert->tapButtonAtIndex(i);
            return ok();
        }
    }
    return fail("the alert has no button '" + button + "'");
}

}

void registerTouchCommands()
{
    Device::registerCommand("tap", "tap <outlet | #tag | shown text>",
        [](Device& d, auto&, const std::string& rest) { return tap(d, rest); });
    // back refuses any extra words, while tap and alert take the rest of the line as it is.
    Device::registerCommand("back", "back: the navigation bar's back button", [](Device&, auto& words, auto&) {
        if (!words.empty())
            return fail("usage: back (it takes no words)");
        return back();
    });
    // Answering the alert is what may be done while it is open.
    Device::registerCommand("alert", "alert <button index | button title>", Device::WhileAlertOpen::Allowed,
        [](Device&, auto&, const std::string& rest) { return answerAlert(rest); });
}

}
