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

// The value a model's key path ("body.orderList.list") names in a reply; nullptr when a step
// finds nothing.
inline const nlohmann::json* valueAtKeyPath(const nlohmann::json& object, const std::string& keyPath)
{
    const nlohmann::json* value = &object;
    std::string::size_type start = 0;
    while (true) {
        if (!value->is_object())
            return nullptr;
        auto dot = keyPath.find('.', start);
        auto member = value->find(keyPath.substr(start, dot - start));
        if (member == value->end())
            return nullptr;
        value = &*member;
        if (dot == std::string::npos)
            return value;
        start = dot + 1;
    }
}
