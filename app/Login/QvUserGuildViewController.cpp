/*
 * Sends the guide's exit to the shared AppDelegate's sign-in controller.
 */
#include "Login/QvUserGuildViewController.h"

#include "AppDelegate.h"

void QvUserGuildViewController::actionExit(const std::shared_ptr<UIControl>&)
{
    // With no delegate, the tap does nothing.
    if (auto delegate = AppDelegate::sharedDelegate())
        delegate->showLoginController(true);
}
