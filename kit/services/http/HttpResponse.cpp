/*
 * Builds the log text of a reply: a line with the status and URL, then the JSON body
 * pretty-printed. Before printing, values under keys that contain "token" or "password" in any
 * case are masked.
 */
#include "services/http/HttpResponse.h"

#include "foundation/TextHelpers.h"

namespace {

bool isSecretKey(const std::string& name)
{
    const auto key = lowercasedAscii(name);
    return key.find("token") != std::string::npos || key.find("password") != std::string::npos;
}

// Arrays and objects are walked recursively. Only a scalar, non-null value under a secret key is
// replaced, so an object under "tokens" is walked rather than hidden.
nlohmann::json masked(const nlohmann::json& value)
{
    if (value.is_array()) {
        nlohmann::json copy = nlohmann::json::array();
        for (const auto& element : value)
            copy.push_back(masked(element));
        return copy;
    }
    if (!value.is_object())
        return value;
    nlohmann::json copy = nlohmann::json::object();
    for (const auto& [key, member] : value.items())
        copy[key] = isSecretKey(key) && !member.is_structured() && !member.is_null() ? nlohmann::json("<masked>") : masked(member);
    return copy;
}

}

std::string HttpResponse::description() const
{
    // The replace handler puts a substitute in place of invalid UTF-8 instead of throwing while
    // the log line is built.
    return "<HttpResponse status=" + std::to_string(statusCode) + " URL=" + URL + ">\n"
        + masked(rawResult).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}
