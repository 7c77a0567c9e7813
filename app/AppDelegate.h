#pragma once
// The application's delegate: launch, the window and the navigation roots, the central error
// hook that sees every reply before its caller, and the signed-in operator.
//
// AppDelegate.cpp holds the class accessors and the central error hook's decision;
// AppDelegate+Frame.cpp the launch sequence, the navigation roots and the hook's reactions;
// AppDelegate+Push.cpp remote notifications and the pending push; AppDelegate+Update.cpp the
// update check.

#include "Networking/QvResponse.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIResponder.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QvModelSignin;
class UINavigationController;
class UIViewController;
class UIWindow;

class AppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    // The shared application's delegate; nullptr when the delegate is not an AppDelegate.
    static std::shared_ptr<AppDelegate> sharedDelegate();
    static std::shared_ptr<AppDelegate> make() { return std::shared_ptr<AppDelegate>(new AppDelegate); }
    std::string className() const override { return "AppDelegate"; }

    // Life cycle.
    bool didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const std::optional<nlohmann::json>& launchOptions) override;
    void applicationWillResignActive(const std::shared_ptr<UIApplication>& application) override;
    void applicationDidBecomeActive(const std::shared_ptr<UIApplication>& application) override;

    // Remote notifications (AppDelegate+Push.cpp).
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>& application,
        const std::vector<std::uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(const std::shared_ptr<UIApplication>& application,
        const NSErrorPtr& error) override;
    void didReceiveRemoteNotification(const std::shared_ptr<UIApplication>& application, const nlohmann::json& userInfo) override;
    void initPush();
    void lanchingNotificationProcess(const std::optional<nlohmann::json>& launchOptions);
    // A payload into its model; routed when an operator is signed in, else kept as the pending push.
    void handlePushNotification(const nlohmann::json& userInfo, bool isLaunch);
    // `content` is a QvModelPushNotification or a QvModelPushMessage; anything else does nothing.
    void doHandlePushNotification(const std::shared_ptr<NSObject>& content, bool isLaunch);
    void doSavePushNotification(const std::shared_ptr<NSObject>& content, bool isLaunch);
    // The home page calls it when its view first loads: routes the pending push and empties it.
    void handleLoginedAndIntoMainPage();
    void showStatus(const std::optional<std::string>& text);
    // Posts `pushType` ("order" or "message") with {"pushContent": the model as std::shared_ptr<NSObject>}.
    void notifyControllerToHandle(const std::shared_ptr<NSObject>& model, const std::string& pushType);

    // The update check (AppDelegate+Update.cpp).
    void checkUpdateAndService();

    // Navigation roots.
    void showFirstController();
    void showLoginController(bool asNewRoot);
    void showUserGuildController(bool asNewRoot);
    void showNoServiceController(const std::optional<std::string>& url);
    std::shared_ptr<UINavigationController> getMainNavigation() const;
    std::shared_ptr<UIViewController> getCurrentController() const;
    void handleLogout();

    // The central error hook: true when it has reported the reply to the user.
    bool handleNetWorkingError(const std::optional<QvResponse>& response, const NSErrorPtr& error);

    // Properties.
    std::shared_ptr<UIWindow> window() const { return m_window; }
    void setWindow(std::shared_ptr<UIWindow> window) { m_window = std::move(window); }
    const std::optional<std::string>& deviceToken() const { return m_deviceToken; }
    void setDeviceToken(std::optional<std::string> token) { m_deviceToken = std::move(token); }
    std::shared_ptr<QvModelSignin> modelSignin() const { return m_modelSignin; }
    void setModelSignin(std::shared_ptr<QvModelSignin> model) { m_modelSignin = std::move(model); }
    bool hasLaunchPushContent() const { return m_hasLaunchPushContent; }
    void setHasLaunchPushContent(bool has) { m_hasLaunchPushContent = has; }
    const std::shared_ptr<NSObject>& unhandlePushContent() const { return m_unhandlePushContent; }
    void setUnhandlePushContent(std::shared_ptr<NSObject> content) { m_unhandlePushContent = std::move(content); }

protected:
    AppDelegate() = default;

private:
    // The hook's reactions (AppDelegate+Frame.cpp).
    void showErrorToast(const std::optional<std::string>& text);
    void showSigninTimeoutAlert();

    std::shared_ptr<UIWindow> m_window;
    std::optional<std::string> m_deviceToken;
    std::shared_ptr<QvModelSignin> m_modelSignin;
    bool m_hasLaunchPushContent { false };
    std::shared_ptr<NSObject> m_unhandlePushContent;
};
