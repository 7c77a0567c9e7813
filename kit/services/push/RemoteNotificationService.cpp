#include "services/push/RemoteNotificationService.h"

#include "ui/UIApplicationDelegate.h"

bool RemoteNotificationService::isRegistered(const UIApplication& application)
{
    return application.isRegisteredForRemoteNotifications()
        || application.enabledRemoteNotificationTypes() != UIRemoteNotificationTypeNone;
}

bool RemoteNotificationService::answerRegistration(const std::vector<std::uint8_t>& deviceToken)
{
    auto application = UIApplication::sharedApplication();
    if (!isRegistered(*application))
        return false;
    if (auto delegate = application->delegate())
        delegate->didRegisterForRemoteNotificationsWithDeviceToken(application, deviceToken);
    return true;
}

bool RemoteNotificationService::failRegistration(const NSErrorPtr& error)
{
    auto application = UIApplication::sharedApplication();
    if (!isRegistered(*application))
        return false;
    if (auto delegate = application->delegate())
        delegate->didFailToRegisterForRemoteNotificationsWithError(application, error);
    return true;
}

bool RemoteNotificationService::deliver(const nlohmann::json& payload, UIApplicationState state)
{
    auto application = UIApplication::sharedApplication();
    if (!payload.is_object() || !isRegistered(*application))
        return false;
    application->setApplicationState(state);
    if (auto delegate = application->delegate())
        delegate->didReceiveRemoteNotification(application, payload);
    return true;
}

nlohmann::json RemoteNotificationService::launchOptionsWithNotification(const nlohmann::json& payload)
{
    return nlohmann::json { { UIApplicationLaunchOptionsRemoteNotificationKey, payload } };
}

std::optional<nlohmann::json> RemoteNotificationService::payloadFromText(const std::string& text, std::string* error)
{
    auto payload = nlohmann::json::parse(text, nullptr, false);
    if (payload.is_discarded()) {
        if (error)
            *error = "the payload is not JSON";
        return std::nullopt;
    }
    if (!payload.is_object()) {
        if (error)
            *error = "a push payload is a JSON object";
        return std::nullopt;
    }
    return payload;
}
