#pragma once
// Replies as the merchant service sends them, from tests/fixtures/replies.

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

// The parsed reply; null when the file is missing or not JSON.
inline nlohmann::json replyFixture(const std::string& name)
{
    std::ifstream file(std::string(QV_TEST_FIXTURES) + "/replies/" + name);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto json = nlohmann::json::parse(text, nullptr, false);
    return json.is_discarded() ? nlohmann::json() : json;
}
