#pragma once
// A failure as a value: domain, code, a readable description and details.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct NSError {
    std::string domain;
    long code { 0 };
    std::string localizedDescription;
    // Details of the failure (the HTTP status, the URL, the body), for the log.
    nlohmann::json userInfo = nlohmann::json::object();

    std::string description() const
    {
        return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + localizedDescription + "\"" + (userInfo.empty() ? std::string() : " UserInfo=" + userInfo.dump());
    }
};

// Completions receive an absent or present error.
using NSErrorPtr = std::shared_ptr<NSError>;
