/*
 * Three commands (push, pushtoken, pushfail) are registered with the device while this file's
 * statics are initialized, and each relays one request to RemoteNotificationService.
 * Device::launchOptions is defined here too. It shares readPayload with the push command, so a
 * launch notification and a delivered one obey the same inline-or-file rule and the same 4096-byte
 * cap. When a service call returns false, the command fails with the notRegistered message.
 */
#include "device/Device.h"
#include "device/commands/Commands.h"

#include "foundation/NSError.h"
#include "services/push/RemoteNotificationService.h"

#include <iostream>
#include <map>
#include <sstream>

// The push service at the device: notifications delivered in a chosen application state, the
// launch with a notification (--launch-push FILE), and the registration's answer.

namespace {

using DeviceCommands::fail;
using DeviceCommands::ok;

// The most a notification payload carries on the phone's push service.
constexpr std::size_t kLargestPayload = 4096;

// A payload given inline (JSON text) or as a regular file of at most a payload's size; a larger
// file, a pipe, a device or a folder is refused before anything is read from it.
std::optional<nlohmann::json> readPayload(const std::string& source, std::string& error)
{
    // Starts as the source itself, so inline JSON is parsed as given and only a file path replaces
    // it with the file's contents.
    std::string text = source;
    // Only a leading '{' or '[' marks inline JSON; anything else, an empty source included, is
    // taken as a file path. For example, {"aps":{}} is parsed directly and payload.json is read.
    const bool inlineJSON = !source.empty() && (source.front() == '{' || source.front() == '[');
    if (!inlineJSON) {
        std::string problem;
        // The cap goes with the read, and readFile's reason in problem becomes part of the
        // message.
        auto contents = DeviceCommands::readFile(source, kLargestPayload, problem);
        if (!contents) {
            error = "cannot read the push payload file '" + source + "': " + problem;
            return std::nullopt;
        }
        text = std::move(*contents);
    } else if (text.size() > kLargestPayload) {
        error = "the push payload '{…}' is larger than a notification may be (" + std::to_string(kLargestPayload) + " bytes)";
        return std::nullopt;
    }
    std::string reason;
    // The parser's reason is used only when no payload comes back; the optional is returned either
    // way.
    auto payload = RemoteNotificationService::payloadFromText(text, &reason);
    if (!payload)
        error = "bad push payload '" + source + "': " + reason;
    return payload;
}

// Two hex digits make one byte, in either case. For example, "0aFF" gives 0*16+10 = 10 and
// 15*16+15 = 255. An empty or odd-length text yields nothing.
std::optional<std::vector<std::uint8_t>> bytesFromHex(const std::string& hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// All three commands give this answer when the service call returns false.
const char* const notRegistered = "the application has not registered for remote notifications";

// The lambda runs once, at static initialization; the bool exists only so that it runs.
const bool pushCommandsRegistered = [] {
    // Notifications come from outside the phone: they arrive whatever the screen shows.
    constexpr auto allowed = Device::WhileAlertOpen::Allowed;
    Device::registerCommand("push", "push <active | inactive | background> <FILE | {json}>: a notification in that state (at most 4 KB)", allowed,
        [](Device&, const std::vector<std::string>& words, const std::string& rest) {
            static const std::map<std::string, UIApplicationState> states {
                { "active", UIApplicationStateActive },
                { "inactive", UIApplicationStateInactive },
                { "background", UIApplicationStateBackground },
            };
            // The empty check comes before words[0] is read; an unknown state word finds end() and
            // falls through to the usage message.
            auto state = words.empty() ? states.end() : states.find(words[0]);
            if (state == states.end() || words.size() < 2)
                return fail("usage: push <active | inactive | background> <FILE | {json}>");
            std::string error;
            // The payload is cut from rest after the first space, not taken from words[1], so
            // inline JSON with spaces stays whole. For example, rest "active {"a": 1}" gives {"a":
            // 1}.
            auto payload = readPayload(rest.substr(rest.find(' ') + 1), error);
            if (!payload)
                return fail(error);
            if (!RemoteNotificationService::deliver(*payload, state->second))
                return fail(notRegistered);
            std::string answer = "delivered with the application " + words[0];
            // The service's last outcome, when it has one, follows a colon, so the reply shows how
            // the application handled the notification.
            if (auto outcome = RemoteNotificationService::lastOutcome())
                answer += ": " + *outcome;
            return ok(answer + "\n");
        });
    Device::registerCommand("pushtoken", "pushtoken <HEX>: the push service answers the registration with that token", allowed,
        [](Device&, const std::vector<std::string>& words, const std::string&) {
            // Exactly one word is accepted; any other count falls to the usage message without
            // parsing.
            auto token = words.size() == 1 ? bytesFromHex(words[0]) : std::nullopt;
            if (!token)
                return fail("usage: pushtoken <HEX> (an even number of hex digits)");
            if (!RemoteNotificationService::answerRegistration(*token))
                return fail(notRegistered);
            return ok("the registration is answered with the token\n");
        });
    Device::registerCommand("pushfail", "pushfail [reason]: the push service refuses the registration", allowed,
        [](Device&, const std::vector<std::string>&, const std::string& rest) {
            auto error = std::make_shared<NSError>();
            error->domain = "NSCocoaErrorDomain";
            error->code = 3010;
            // rest is the whole remainder, so the reason may hold spaces; with none given, a
            // default text is used.
            error->localizedDescription = rest.empty() ? "remote notifications are not supported" : rest;
            if (!RemoteNotificationService::failRegistration(error))
                return fail(notRegistered);
            return ok("the registration is refused: " + error->localizedDescription + "\n");
        });
    return true;
}();

}

// Returns nothing when no launch payload was named; otherwise the parsed payload is wrapped as
// launch options.
std::optional<nlohmann::json> Device::launchOptions() const
{
    if (!m_options.launchPush)
        return std::nullopt;
    std::string error;
    auto payload = readPayload(*m_options.launchPush, error);
    if (!payload) {
        // The application still starts, as the user would have started it: without a notification.
        std::cerr << error << "; launching without it" << std::endl;
        return std::nullopt;
    }
    return RemoteNotificationService::launchOptionsWithNotification(*payload);
}
