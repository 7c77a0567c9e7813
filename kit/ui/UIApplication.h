#pragma once
// The running application: its delegate, its key window, its state (active, inactive,
// background), the URLs it was asked to open, its remote-notification registration, and the end
// of the process. One shared instance; the device front end drives its state.

#include "ui/UIResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIApplicationDelegate;
class UIWindow;

enum UIApplicationState : long {
    UIApplicationStateActive = 0,
    UIApplicationStateInactive = 1,
    UIApplicationStateBackground = 2,
};

enum UIUserNotificationType : unsigned long {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1 << 0,
    UIUserNotificationTypeSound = 1 << 1,
    UIUserNotificationTypeAlert = 1 << 2,
};

enum UIRemoteNotificationType : unsigned long {
    UIRemoteNotificationTypeNone = 0,
    UIRemoteNotificationTypeBadge = 1 << 0,
    UIRemoteNotificationTypeSound = 1 << 1,
    UIRemoteNotificationTypeAlert = 1 << 2,
};

// The kinds of user notification the application asks to show.
struct UIUserNotificationSettings {
    unsigned long types { UIUserNotificationTypeNone };
    std::vector<std::string> categories;
    static UIUserNotificationSettings settingsForTypes(unsigned long types, std::vector<std::string> categories = {})
    {
        return { types, std::move(categories) };
    }
};

// The launch option that holds the payload of the notification that started the application.
inline const std::string UIApplicationLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> sharedApplication();
    // UIApplicationMain installs the application it made; nullptr makes a fresh one on next use
    // (between tests).
    static void setSharedApplication(std::shared_ptr<UIApplication> application);
    static std::shared_ptr<UIApplication> make() { return std::shared_ptr<UIApplication>(new UIApplication); }
    std::string className() const override { return "UIApplication"; }

    // Held strongly: the delegate lives as long as the application.
    std::shared_ptr<UIApplicationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<UIWindow> keyWindow() const { return m_keyWindow.lock(); }
    // UIWindow::makeKeyAndVisible sets it.
    void setKeyWindow(const std::shared_ptr<UIWindow>& window) { m_keyWindow = window; }

    UIApplicationState applicationState() const { return m_state; }
    // Moves to `state` the way the platform does, telling the delegate at each step:
    // active -> inactive (willResignActive) -> background (didEnterBackground), and
    // background -> inactive (willEnterForeground) -> active (didBecomeActive).
    void setApplicationState(UIApplicationState state);

    // Records the URL (the device shows what was opened); true when the URL has a scheme.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }

    // Remote notifications: the calls are recorded; the push service reads them.
    void registerForRemoteNotifications() { m_registeredForRemoteNotifications = true; }
    bool isRegisteredForRemoteNotifications() const { return m_registeredForRemoteNotifications; }
    void registerUserNotificationSettings(UIUserNotificationSettings settings) { m_userNotificationSettings = std::move(settings); }
    std::optional<UIUserNotificationSettings> currentUserNotificationSettings() const { return m_userNotificationSettings; }
    // The older form, before user notification settings existed.
    void registerForRemoteNotificationTypes(unsigned long types) { m_remoteNotificationTypes = types; }
    unsigned long enabledRemoteNotificationTypes() const { return m_remoteNotificationTypes; }

    // Ends the process with `status` through the exit handler: by default the process exits;
    // tests and the device may install their own (nullptr restores the default).
    void exitProcess(int status);
    static void setExitHandler(std::function<void(int)> handler);

protected:
    UIApplication() = default;

private:
    std::shared_ptr<UIApplicationDelegate> m_delegate;
    std::weak_ptr<UIWindow> m_keyWindow;
    UIApplicationState m_state { UIApplicationStateActive };
    std::vector<std::string> m_openedURLs;
    bool m_registeredForRemoteNotifications { false };
    std::optional<UIUserNotificationSettings> m_userNotificationSettings;
    unsigned long m_remoteNotificationTypes { UIRemoteNotificationTypeNone };
};
