#pragma once
// The push service as the application meets it: it answers the application's registration with
// a device token or an error, delivers notification payloads, and starts the application with
// one. The phone's push service is not here; the device and tests feed this one real payloads.
// Each call reaches the shared application's delegate on the main thread, as the platform does.

#include "foundation/NSError.h"
#include "ui/UIApplication.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RemoteNotificationService {
public:
    // Whether the application has asked for remote notifications, in either form.
    static bool isRegistered(const UIApplication& application);

    // The registration's answer. False, and nothing reaches the delegate, while the application
    // has not asked.
    static bool answerRegistration(const std::vector<std::uint8_t>& deviceToken);
    static bool failRegistration(const NSErrorPtr& error);

    // Brings the application to `state` the way the platform does (the delegate hears each step),
    // then hands it the payload. False, and nothing happens, while the application has not asked
    // for remote notifications, or when the payload is not a JSON object within the nesting bound.
    static bool deliver(const nlohmann::json& payload, UIApplicationState state);

    // What the application made of the payload last delivered, in a few words, when it says so
    // ("kept until sign-in", "order type 9 opens no screen"): whoever delivered it can tell the
    // person. Each delivery starts with none.
    static void reportOutcome(const std::string& outcome);
    static std::optional<std::string> lastOutcome();

    // The launch options of an application started by tapping the notification.
    static nlohmann::json launchOptionsWithNotification(const nlohmann::json& payload);

    // A payload read from JSON text; absent, with the reason in `error`, unless it is an object
    // within the nesting bound.
    static std::optional<nlohmann::json> payloadFromText(const std::string& text, std::string* error = nullptr);

    RemoteNotificationService() = delete;
};
