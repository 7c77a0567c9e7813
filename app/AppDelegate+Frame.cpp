#include "AppDelegate.h"

#include "foundation/NSLog.h"
#include "ui/UINavigationController.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

// The frame: launch, navigation roots and the error hook's reactions. Placeholders until the
// frame is built; each only says what it would do.

bool AppDelegate::didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const std::optional<nlohmann::json>&)
{
    return true;
}

void AppDelegate::applicationWillResignActive(const std::shared_ptr<UIApplication>&) { }
void AppDelegate::applicationDidBecomeActive(const std::shared_ptr<UIApplication>&) { }
void AppDelegate::showFirstController() { }
void AppDelegate::showLoginController(bool) { }
void AppDelegate::showUserGuildController(bool) { }
void AppDelegate::showNoServiceController(const std::optional<std::string>&) { }

std::shared_ptr<UINavigationController> AppDelegate::getMainNavigation() const
{
    return m_window ? std::dynamic_pointer_cast<UINavigationController>(m_window->rootViewController()) : nullptr;
}

std::shared_ptr<UIViewController> AppDelegate::getCurrentController() const
{
    auto navigation = getMainNavigation();
    return navigation ? navigation->topViewController() : nullptr;
}

void AppDelegate::handleLogout() { }
void AppDelegate::showErrorToast(const std::optional<std::string>&) { }
void AppDelegate::showSigninTimeoutAlert() { }
