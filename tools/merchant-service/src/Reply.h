#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace merchant_service {

// One answer of an interface before it is wrapped in the response envelope.
struct Reply {
    int status { 200 };
    std::string exception;
    nlohmann::json body = nlohmann::json::object();
};

inline Reply refuse(std::string exception)
{
    return Reply { 301, std::move(exception), nlohmann::json::object() };
}

} // namespace merchant_service
