#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace merchant_service {

// The service's data and rules: operators and their sessions, orders and what may be done to
// them. Not thread-safe: the service serialises every call.
class MerchantBook {
public:
    static std::optional<MerchantBook> fromFile(const std::string& path, std::string& error);

    // The request paths of the twelve interfaces, and an interface's name (last component less ".do").
    static const std::vector<std::string>& paths();
    static std::string interfaceName(const std::string& path);

    // Answers a well-formed envelope's head and body for the named interface.
    Reply answer(const std::string& interfaceName, const nlohmann::json& head, const nlohmann::json& body);

    // The orders, and the version the update check offers, as the fixture has them.
    void restoreOrders();
    // The version the update check offers (the fixture's `update.versionNo` until changed).
    void setOfferedVersion(const std::string& version);
    std::string openSession(const std::string& sysUserName);
    const std::string& serverVersion() const { return m_serverVersion; }

private:
    struct Operator {
        std::int64_t sysUserId { 0 };
        std::string name;
        std::string fullName;
        std::string passwordMd5;
        std::int64_t merchantId { 0 };
        std::optional<std::int64_t> storeId;
        nlohmann::json menuList;
        std::string roleName;
        nlohmann::json operationList;

        bool may(const std::string& operationCode) const;
    };
    struct Order {
        std::int64_t storeId { 0 };
        nlohmann::json record; // "order", "orderPost", "orderProducts", ... as the fixture holds them
    };

    MerchantBook() = default;
    bool load(const nlohmann::json& fixture, std::string& error);

    Reply signin(const nlohmann::json& body);
    Reply checkUpdate(const nlohmann::json& head) const;
    Reply mainPageInfo(const Operator& op, const nlohmann::json& body) const;
    // What one list request asks for; the home page's counts ask the same of each category.
    struct ListQuery {
        std::string interfaceName;
        std::int64_t pageType { 0 };
        std::int64_t postType { 0 };
        std::int64_t storeId { 0 };
        std::string keyword;
    };
    // Every order the query lists for the operator, in list order (before paging).
    std::vector<const Order*> listedOrders(const Operator& op, const ListQuery& query) const;
    Reply orderList(const Operator& op, const std::string& interfaceName, const nlohmann::json& body) const;
    Reply orderDetail(const Operator& op, const nlohmann::json& body) const;
    Reply expressList() const;
    Reply deliver(const Operator& op, const nlohmann::json& body);
    Reply pickup(const Operator& op, const nlohmann::json& body);
    Reply recharge(const Operator& op, const nlohmann::json& body);

    const Operator* sessionOperator(const nlohmann::json& head) const;
    bool visible(const Operator& op, const Order& order) const;
    const Order* findOrder(const Operator& op, std::int64_t orderId) const;
    Order* findOrder(const Operator& op, std::int64_t orderId);
    // The order an action names, when it is of the action's kind and in the state the action
    // needs; otherwise nullptr with the refusal in `refusal`.
    struct ActionRule;
    static const ActionRule deliverRule, pickupRule, rechargeRule;
    Order* actionableOrder(const Operator& op, std::int64_t orderId, const ActionRule& rule, Reply& refusal);
    nlohmann::json signinBody(const Operator& op, const std::string& token) const;

    nlohmann::json m_fixtureOrders;
    std::vector<Operator> m_operators;
    std::vector<Order> m_orders;
    std::map<std::int64_t, nlohmann::json> m_merchants;
    std::map<std::int64_t, nlohmann::json> m_stores;
    nlohmann::json m_expressCompanies;
    nlohmann::json m_update;
    nlohmann::json m_fixtureUpdate;
    std::string m_serverVersion;
    std::map<std::string, size_t> m_sessions; // token -> index in m_operators
};

} // namespace merchant_service
