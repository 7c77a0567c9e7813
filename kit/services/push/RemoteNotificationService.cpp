/*
 * Reports the device token or the registration failure to the shared application's delegate,
 * delivers push payloads and reads them from text. Each of these checks isRegistered first, and a
 * refusal returns false before anything changes. One process-wide slot holds the outcome the
 * application reports for the delivery in progress. Each accepted delivery clears that slot before
 * the delegate is called, so lastOutcome() after a delivery gives only what that delivery
 * reported.
 */
#include "services/push/RemoteNotificationService.h"

#include "foundation/BoundedJson.h"
#include "ui/UIApplicationDelegate.h"

bool RemoteNotificationService::isRegistered(const UIApplication& application)
{
    // Either form counts: the registered flag alone, or any enabled notification type when the
    // flag is false.
    return application.isRegisteredForRemoteNotifications()
        || application.enabledRemoteNotificationTypes() != UIRemoteNotificationTypeNone;
}

bool RemoteNotificationService::answerRegistration(const std::vector<std::uint8_t>& deviceToken)
{
    auto application = UIApplication::sharedApplication();
    if (!isRegistered(*application))
        return false;
    // With no delegate the registration still counts as answered and true is returned.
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

// A function-local static, made on first use and shared by all calls. Only deliver clears it.
std::optional<std::string>& deliveryOutcome()
{
    static std::optional<std::string> outcome;
    return outcome;
}

void RemoteNotificationService::reportOutcome(const std::string& outcome) { deliveryOutcome() = outcome; }

std::optional<std::string> RemoteNotificationService::lastOutcome() { return deliveryOutcome(); }

bool RemoteNotificationService::deliver(const nlohmann::json& payload, UIApplicationState state)
{
    auto application = UIApplication::sharedApplication();
    // A refused delivery returns before the slot is cleared or the state changed, so the outcome
    // of the previous delivery stays readable.
    if (!payload.is_object() || !jsonNestsWithinBound(payload) || !isRegistered(*application))
        return false;
    deliveryOutcome().reset();
    // The state is set before the delegate hears the payload, so the delegate sees the state the
    // delivery asked for.
    application->setApplicationState(state);
    if (auto delegate = application->delegate())
        delegate->didReceiveRemoteNotification(application, payload);
    return true;
}

nlohmann::json RemoteNotificationService::launchOptionsWithNotification(const nlohmann::json& payload)
{
    // An object with one key whose value is the payload, e.g. {key: {"aps": {...}}}.
    return nlohmann::json { { UIApplicationLaunchOptionsRemoteNotificationKey, payload } };
}

std::optional<nlohmann::json> RemoteNotificationService::payloadFromText(const std::string& text, std::string* error)
{
    bool tooDeep = false;
    // The depth flag is tested before is_discarded, so text rejected for its nesting gets its own
    // reason whatever value comes back. `error` may be null; the reason is then dropped.
    auto payload = parseBoundedJson(text, &tooDeep);
    if (tooDeep) {
        if (error)
            *error = "the payload nests deeper than " + std::to_string(kJsonNestingBound) + " levels";
        return std::nullopt;
    }
    if (payload.is_discarded()) {
        if (error)
            *error = "the payload is not JSON";
        return std::nullopt;
    }
    // Valid JSON that is not an object is refused, e.g. "[1]" or "42".
    if (!payload.is_object()) {
        if (error)
            *error = "a push payload is a JSON object";
        return std::nullopt;
    }
    return payload;
}
