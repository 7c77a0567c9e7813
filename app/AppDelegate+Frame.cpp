/*
 * Launch creates the window and then installs a navigation stack as its root. Each root is a fresh
 * "MainNavigation" from the "Login" storyboard, with the login, guide or no-service screen at its
 * bottom. Screens that are pushed rather than installed as a root go through getMainNavigation, so
 * they only appear when the window's root is a navigation controller. showErrorToast and
 * showSigninTimeoutAlert are the reactions handleNetWorkingError chooses for a failed reply.
 */
#include "AppDelegate.h"

#include "Models/QvModelSignin.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvHud.h"
#include "QvKit/QvUtility.h"
#include "QvKit/UIAlertView+Block.h"
#include "Storage/QvLog.h"

#include "services/location/MapLifecycle.h"
#include "services/log/LogMacros.h"
#include "ui/UIAlertView.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIStoryboard.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <string>

// The frame: launch, the navigation roots that replace the whole stack, and what the central
// error hook shows.

namespace {

std::shared_ptr<UIStoryboard> loginStoryboard()
{
    return UIStoryboard::storyboardWithName("Login");
}

// A new "MainNavigation" with `screen` at its bottom.
std::shared_ptr<UINavigationController> newMainNavigation(const std::shared_ptr<UIStoryboard>& storyboard,
    const std::shared_ptr<UIViewController>& screen)
{
    // nullptr when the storyboard has no "MainNavigation" or it is not a navigation controller;
    // every caller then leaves the window's root as it was.
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(
        storyboard->instantiateViewControllerWithIdentifier("MainNavigation"));
    // Pushed without animation, so `screen` is already the bottom of the stack when the controller
    // becomes the root.
    if (navigation && screen)
        navigation->pushViewController(screen, false);
    return navigation;
}

} // namespace

bool AppDelegate::didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const std::optional<nlohmann::json>& launchOptions)
{
    // Logging, the networking singleton and push registration come before the launch payload is
    // read, which may log and route it.
    QvLog::initLogSetting();
    QvNetworking::instance();
    initPush();
    lanchingNotificationProcess(launchOptions);
    // Its reply comes on the main queue, after the window below exists.
    checkUpdateAndService();
    // The window only exists from here on, so getMainNavigation returns nullptr for any step above
    // that needs it.
    showFirstController();
    return true;
}

void AppDelegate::applicationWillResignActive(const std::shared_ptr<UIApplication>&)
{
    MapLifecycle::willBackGround();
}

void AppDelegate::applicationDidBecomeActive(const std::shared_ptr<UIApplication>&)
{
    MapLifecycle::didForeGround();
}

void AppDelegate::showFirstController()
{
    // A second call replaces the window, and the old one goes with nothing left holding it here.
    m_window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
    m_window->makeKeyAndVisible();
    showLoginController(true);
}

void AppDelegate::showLoginController(bool asNewRoot)
{
    auto storyboard = loginStoryboard();
    // With no storyboard or no "Login" screen, nothing changes on screen.
    auto login = storyboard ? storyboard->instantiateViewControllerWithIdentifier("Login") : nullptr;
    if (!login)
        return;
    if (asNewRoot) {
        // The old stack goes with every screen on it that nothing else holds.
        if (auto navigation = newMainNavigation(storyboard, login); navigation && m_window)
            m_window->setRootViewController(navigation);
        return;
    }
    // Without a navigation root there is nothing to push onto, and the call does nothing.
    if (auto navigation = getMainNavigation()) {
        navigation->pushViewController(login, true);
        // The login shows the bar even when the screen below it had it hidden.
        navigation->setNavigationBarHidden(false, false);
    }
}

void AppDelegate::showUserGuildController(bool asNewRoot)
{
    auto storyboard = loginStoryboard();
    auto guide = storyboard ? storyboard->instantiateViewControllerWithIdentifier("UserGuild") : nullptr;
    if (!guide)
        return;
    if (asNewRoot) {
        if (auto navigation = newMainNavigation(storyboard, guide); navigation && m_window) {
            // The guide hides the bar. The login root leaves the bar as the storyboard sets it.
            navigation->setNavigationBarHidden(true, false);
            m_window->setRootViewController(navigation);
        }
        return;
    }
    if (auto navigation = getMainNavigation())
        navigation->pushViewController(guide, true);
}

void AppDelegate::showNoServiceController(const std::optional<std::string>& url)
{
    auto storyboard = loginStoryboard();
    auto noService = storyboard ? storyboard->instantiateViewControllerWithIdentifier("NoService") : nullptr;
    if (!noService)
        return;
    // Set by key even when `url` is empty, so the screen always receives the value.
    noService->setValueForKey("url", url);
    // Always a new root: the no-service page replaces whatever stack is showing.
    if (auto navigation = newMainNavigation(storyboard, noService); navigation && m_window) {
        navigation->setNavigationBarHidden(false, false);
        m_window->setRootViewController(navigation);
    }
}

std::shared_ptr<UINavigationController> AppDelegate::getMainNavigation() const
{
    // nullptr when there is no window yet or its root is not a navigation controller.
    return m_window ? std::dynamic_pointer_cast<UINavigationController>(m_window->rootViewController()) : nullptr;
}

std::shared_ptr<UIViewController> AppDelegate::getCurrentController() const
{
    auto navigation = getMainNavigation();
    return navigation ? navigation->topViewController() : nullptr;
}

void AppDelegate::handleLogout()
{
    // Only logs: neither the sign-in model nor the screens change.
    logVerbose("handleLogout");
}

void AppDelegate::showErrorToast(const std::optional<std::string>& text)
{
    // On the window's top content, normally the root navigation controller's view.
    std::shared_ptr<UIView> host;
    // The last subview is the frontmost. With no window or no subviews, `host` stays empty and is
    // passed on as it is.
    if (m_window && !m_window->subviews().empty())
        host = m_window->subviews().back();
    QvHud::toastMessage(text, host);
}

void AppDelegate::showSigninTimeoutAlert()
{
    auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", nullptr, std::nullopt, { "确定" });
    // The block keeps the delegate only weakly. If the delegate is gone when the button is tapped,
    // no login is shown.
    std::weak_ptr<AppDelegate> weakDelegate = weakSelf<AppDelegate>();
    UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [weakDelegate](long) {
        // The alert has one button, so any answer leads to a fresh login root.
        if (auto delegate = weakDelegate.lock())
            delegate->showLoginController(true);
    });
}

// Here rather than in QvUtility.cpp: it reads the application delegate, which the utilities
// otherwise do not know.
std::string QvUtility::getDeviceToken()
{
    auto delegate = AppDelegate::sharedDelegate();
    // Empty text when the delegate is not an AppDelegate or no token has been registered yet.
    return delegate && delegate->deviceToken() ? *delegate->deviceToken() : std::string();
}
