#pragma once
// What the application tells its delegate: the end of launching, the moves between the active,
// inactive and background states, and remote notifications. Every callback does nothing unless
// the delegate overrides it.

#include "foundation/NSError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class UIApplication;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // The launch options are absent when the user started the application; a notification that
    // started it stands under UIApplicationLaunchOptionsRemoteNotificationKey.
    virtual bool didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& /*application*/,
        const std::optional<nlohmann::json>& /*launchOptions*/)
    {
        return true;
    }

    virtual void applicationWillResignActive(const std::shared_ptr<UIApplication>& /*application*/) { }
    virtual void applicationDidEnterBackground(const std::shared_ptr<UIApplication>& /*application*/) { }
    virtual void applicationWillEnterForeground(const std::shared_ptr<UIApplication>& /*application*/) { }
    virtual void applicationDidBecomeActive(const std::shared_ptr<UIApplication>& /*application*/) { }
    virtual void applicationWillTerminate(const std::shared_ptr<UIApplication>& /*application*/) { }

    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>& /*application*/,
        const std::vector<std::uint8_t>& /*deviceToken*/) { }
    virtual void didFailToRegisterForRemoteNotificationsWithError(const std::shared_ptr<UIApplication>& /*application*/,
        const NSErrorPtr& /*error*/) { }
    // A notification's payload ("aps" and the sender's own keys).
    virtual void didReceiveRemoteNotification(const std::shared_ptr<UIApplication>& /*application*/,
        const nlohmann::json& /*userInfo*/) { }
};
