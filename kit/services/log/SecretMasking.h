#pragma once
// Secrets kept out of the log: a JSON value as it may be printed, with the value of every member
// whose key holds "token" or "password" (in any case, at any depth, in objects inside arrays too)
// replaced by "<masked>". Empty text, null and an object or array under such a key are left as
// they are (an object's own members are looked at in turn). Both the request line and the reply
// line of the network log print through it.

#include <nlohmann/json.hpp>

#include <string>

inline constexpr const char* kMaskedSecretText = "<masked>";

// Whether the key names a secret by the rule above.
bool isSecretLogKey(const std::string& key);

// The value with its secrets masked: one copy, masked in place.
nlohmann::json jsonWithSecretsMasked(const nlohmann::json& value);
