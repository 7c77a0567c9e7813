#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace merchant_service {

// Why a request envelope is malformed, or empty when it is sound. The token may be missing
// (a sign-in reply without a token leaves the client without one); the session check decides.
std::string envelopeProblem(const nlohmann::json& envelope, const std::string& interfaceName);

nlohmann::json replyEnvelope(const std::string& interfaceName, const Reply& reply,
    const std::string& serverVersion, std::int64_t beginMs, std::int64_t endMs);

// The body of an HTTP error: {"status_code", "message"}.
nlohmann::json errorBody(int statusCode, const std::string& message);

// Fixture texts name served files as "{base}images/...": the base becomes this server's address.
void expandBase(nlohmann::json& value, const std::string& base);

bool isJsonMediaType(const std::string& contentType);

std::int64_t nowMs();

// JSON text that never throws: invalid UTF-8 echoed from a request is replaced.
std::string jsonText(const nlohmann::json& value);

} // namespace merchant_service
