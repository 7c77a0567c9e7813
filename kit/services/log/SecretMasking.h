#pragma once
// Secrets kept out of the log, by one rule: the value of every member whose key holds "token" or
// "password" (in any case, at any depth, in objects inside arrays too) is replaced by "<masked>",
// whatever its type: text, number, boolean, array or object (nothing inside one is printed).
// Only what shows that there is no secret stays as it is: null and empty text. Both the request
// line and the reply line of the network log print through it, and so does every single secret
// the log names (a token set, a device token).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

inline constexpr const char* kMaskedSecretText = "<masked>";

// Whether the key names a secret by the rule above.
bool isSecretLogKey(const std::string& key);

// The value with its secrets masked: one copy, masked in place.
nlohmann::json jsonWithSecretsMasked(const nlohmann::json& value);

// One secret as a log line prints it, by the same rule: "(null)" when absent, empty text as
// it is, anything else "<masked>".
std::string maskedSecret(const std::optional<std::string>& secret);
