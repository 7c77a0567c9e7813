/*
 * Serves a merchant back end from one JSON fixture held in memory: `fromFile` and `load` check the
 * fixture and keep its operators, orders, merchants, stores, express companies and update info,
 * and `answer` then handles each interface call by name. Sign-in and the update check run without
 * a session; every other call needs a head token that `m_sessions` maps to an index into
 * `m_operators`. The order lists and the home-page counts both go through `listedOrders`, so a
 * count always equals the rows its list pages through. Deliver, pickup and recharge check an
 * operation code, read the body, vet the order through `actionableOrder` and an `ActionRule`, then
 * change the stored record and append to its operation log. `restoreOrders` rebuilds the orders
 * and update info from kept fixture copies and leaves sessions as they are.
 */
#include "MerchantBook.h"

#include "Digest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace merchant_service {

using nlohmann::json;

// Outside the anonymous namespace: MerchantBook::ActionRule holds one.
enum class OrderKind { Express, Pickup, QuickPay, Recharge, Other };

namespace {

// These two interfaces are answered before the session check in `answer`, so they work without a
// token.
const std::string signinInterface = "storeOpSignin";
const std::string updateInterface = "checkUpdate";
// Codes an operator's operationList must carry, matched by `Operator::may`; `shipRight` guards
// both delivery and recharge.
const std::string shipRight = "THYQSZ";
const std::string pickupRight = "DDCL";
// The one express id whose delivery may be saved without a waybill number; every other id needs
// one.
const std::int64_t otherExpressId = 300;

// Accepts integers, floats with an integral value under 9e18 in magnitude (so the cast cannot
// overflow) and strings of 1 to 18 decimal digits (18 digits stay below the int64 limit, so
// `stoll` cannot overflow). For example 12.0 gives 12, 12.5 gives nothing, "007" gives 7, and "-7"
// or "" give nothing, as a minus sign is not a digit. Booleans, null, arrays and objects give
// nothing.
std::optional<std::int64_t> integerOf(const json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9.0e18)
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        return std::stoll(text);
    }
    return std::nullopt;
}

// A missing member and a non-integer value both read as 0, so callers cannot tell them from a real
// 0; `kindOf` turns a missing orderType into `Other` this way.
std::int64_t integerAt(const json& object, const char* key)
{
    auto member = object.find(key);
    if (member == object.end())
        return 0;
    return integerOf(*member).value_or(0);
}

// Any JSON number, integer or float, is read as a double; other types and missing members give 0.
double amountAt(const json& object, const char* key)
{
    auto member = object.find(key);
    return member != object.end() && member->is_number() ? member->get<double>() : 0.0;
}

// Only strings count; a number or null stored under the key reads as empty text.
std::string textAt(const json& object, const char* key)
{
    auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// Reads an optional integer member of a request body; false when it is there but not an integer.
bool readInteger(const json& body, const char* key, std::int64_t fallback, std::int64_t& out)
{
    // Null is treated as absent, so a client sending null gets the fallback rather than a refusal.
    auto member = body.find(key);
    if (member == body.end() || member->is_null()) {
        out = fallback;
        return true;
    }
    auto number = integerOf(*member);
    if (!number)
        return false;
    out = *number;
    return true;
}

// Same rules as `readInteger` for text: missing or null clears `out`, a non-string fails. Callers
// then treat empty text as not given.
bool readText(const json& body, const char* key, std::string& out)
{
    auto member = body.find(key);
    if (member == body.end() || member->is_null()) {
        out.clear();
        return true;
    }
    if (!member->is_string())
        return false;
    out = member->get<std::string>();
    return true;
}

// The refusal message is a fixed prefix followed by the offending member's key.
Reply badParameter(const char* key)
{
    return refuse(std::string("参数错误：") + key);
}

// orderType 1 splits on postType: 1 is express, 2 is pickup, and any other postType (say 3) falls
// through to `Other`. Types 2 and 5 ignore postType.
OrderKind kindOf(const json& order)
{
    std::int64_t type = integerAt(order, "orderType");
    std::int64_t post = integerAt(order, "postType");
    if (type == 1 && post == 1)
        return OrderKind::Express;
    if (type == 1 && post == 2)
        return OrderKind::Pickup;
    if (type == 2)
        return OrderKind::QuickPay;
    if (type == 5)
        return OrderKind::Recharge;
    return OrderKind::Other;
}

// Each actionable kind has one waiting status, the same numbers the action rules demand (express
// 5, pickup 6, recharge 7), so a pending list shows exactly the orders an action would accept.
// Quick-pay and other orders are never pending.
bool isPending(const json& order)
{
    std::int64_t status = integerAt(order, "orderStatus");
    switch (kindOf(order)) {
    case OrderKind::Express:
        return status == 5;
    case OrderKind::Pickup:
        return status == 6;
    case OrderKind::Recharge:
        return status == 7;
    default:
        return false;
    }
}

// The home page's categories: the list each menu id opens, with the filters it posts. A count
// is the number of rows that list pages through, so the two never disagree.
struct Category {
    // Which list this menu id counts; `mainPageInfo` looks rows up by it.
    std::int64_t menuId;
    const char* listInterface;
    // 1 keeps only pending orders, 0 keeps all.
    std::int64_t pageType;
    // 0 means any postType; 1 or 2 keeps only that one.
    std::int64_t postType;
};

// Ids 1 to 3 count pending orders and 4 to 7 count all orders. For example id 2 counts pending
// pickup orders: the express-and-pickup list with pageType 1 and postType 2.
constexpr Category categories[] = {
    { 1, "getPostAndPickUpOrdersForMerchant", 1, 1 },
    { 2, "getPostAndPickUpOrdersForMerchant", 1, 2 },
    { 3, "getRechargOrdersForMerchant", 1, 0 },
    { 4, "getPostAndPickUpOrdersForMerchant", 0, 1 },
    { 5, "getPostAndPickUpOrdersForMerchant", 0, 2 },
    { 6, "getRechargOrdersForMerchant", 0, 0 },
    { 7, "getQuickPassOrdersForMerchant", 0, 0 },
};

// The list interfaces choose order kinds by name. Any other name passes every kind, and since
// `answer` sends every unknown interface to `orderList`, each such name lists like the search.
bool inListOf(const std::string& interfaceName, const json& order)
{
    OrderKind kind = kindOf(order);
    if (interfaceName == "getPostAndPickUpOrdersForMerchant")
        return kind == OrderKind::Express || kind == OrderKind::Pickup;
    if (interfaceName == "getQuickPassOrdersForMerchant")
        return kind == OrderKind::QuickPay;
    if (interfaceName == "getRechargOrdersForMerchant")
        return kind == OrderKind::Recharge;
    return true; // the search covers every kind
}

bool contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

// Case-sensitive substring match over the order id written in decimal, the customer's name and
// phone, the post's name and phone, and each product name. Keyword "12" matches order 3120, for
// instance. `load` has already required each record to hold an order object.
bool matchesKeyword(const json& record, const std::string& keyword)
{
    if (keyword.empty())
        return true;
    const json& order = record.at("order");
    if (contains(std::to_string(integerAt(order, "orderId")), keyword)
        || contains(textAt(order, "userFullName"), keyword) || contains(textAt(order, "userPhoneNo"), keyword))
        return true;
    if (auto post = record.find("orderPost"); post != record.end() && post->is_object()) {
        if (contains(textAt(*post, "fullName"), keyword) || contains(textAt(*post, "phoneNo"), keyword))
            return true;
    }
    if (auto products = record.find("orderProducts"); products != record.end() && products->is_array()) {
        for (const auto& product : *products)
            if (product.is_object() && contains(textAt(product, "productName"), keyword))
                return true;
    }
    return false;
}

// The pickup code is the customer's proof of purchase: the store sees only its masked form.
json publicOrderPost(const json& orderPost)
{
    // The key is erased from a copy: the stored record keeps the code, and `pickup` compares
    // against it.
    json copy = orderPost;
    copy.erase("pickUpCode");
    return copy;
}

// Server local time as year-month-day hours:minutes:seconds, fixed width, so these texts also sort
// by time when compared as strings.
std::string localTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Each dot-separated part goes through `integerOf`; a part that is not plain digits counts as 0.
// "1.2.x" gives [1, 2, 0], "1.10" gives [1, 10], and "" gives an empty list.
std::vector<std::int64_t> versionNumbers(const std::string& version)
{
    std::vector<std::int64_t> numbers;
    std::stringstream stream(version);
    std::string part;
    while (std::getline(stream, part, '.')) {
        auto number = integerOf(json(part));
        numbers.push_back(number.value_or(0));
    }
    return numbers;
}

// Negative when a is older than b; missing components count as 0.
int compareVersions(const std::string& a, const std::string& b)
{
    // Compared number by number rather than as text, so "1.9" is older than "1.10", and "1.2"
    // equals "1.2.0" after padding.
    auto left = versionNumbers(a);
    auto right = versionNumbers(b);
    size_t count = std::max(left.size(), right.size());
    left.resize(count, 0);
    right.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

// Hex digits of either case are accepted; `load` uppercases the stored digest before this check.
bool isHexDigest(const std::string& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string upper(std::string text)
{
    // Each char goes through `unsigned char` because `std::toupper` is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A missing or non-array log is replaced by an empty array first. operatorType is always 2;
// operateType comes from the caller: 3 for delivery, 4 for pickup, 5 for recharge.
void appendOperation(json& record, const std::string& operatorName, int operateType)
{
    json& log = record["orderOperates"];
    if (!log.is_array())
        log = json::array();
    log.push_back({ { "operatorType", 2 }, { "operatorName", operatorName }, { "operateType", operateType },
        { "operateTime", localTimeText() } });
}

} // namespace

const std::vector<std::string>& MerchantBook::paths()
{
    // The paths this book answers; `interfaceName` turns each into the name `answer` dispatches
    // on.
    static const std::vector<std::string> table = {
        "merchant-service/interface/version/checkUpdate.do",
        "merchant-service/interface/sysuser/storeOpSignin.do",
        "merchant-service/interface/system/getMainPageInfoForMerchant.do",
        "merchant-service/interface/order/getOrderDetailByIdForMerchant.do",
        "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do",
        "merchant-service/interface/order/getQuickPassOrdersForMerchant.do",
        "merchant-service/interface/order/getRechargOrdersForMerchant.do",
        "merchant-service/interface/order/searchOrdersForMerchant.do",
        "merchant-service/interface/order/doRechargeOrder.do",
        "merchant-service/interface/pickup/pickupByCode.do",
        "merchant-service/interface/order/getMerchantExpressList.do",
        "merchant-service/interface/order/doDeliver.do",
    };
    return table;
}

std::string MerchantBook::interfaceName(const std::string& path)
{
    // With no slash, `rfind` gives npos and npos + 1 wraps to 0, so the whole path is taken. The
    // last three characters are dropped without checking them: "…/order/doDeliver.do" gives
    // "doDeliver", and a name shorter than three characters is kept whole.
    std::string last = path.substr(path.rfind('/') + 1);
    return last.size() >= 3 ? last.substr(0, last.size() - 3) : last;
}

std::optional<MerchantBook> MerchantBook::fromFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the fixture file " + path;
        return std::nullopt;
    }
    // Parsing runs with exceptions off and marks bad input as discarded. `load` can still throw
    // from `at`, `get` or `value` on a wrongly typed member; the catch below turns that into an
    // error text.
    json fixture = json::parse(file, nullptr, false);
    if (fixture.is_discarded()) {
        error = "the fixture file " + path + " is not valid JSON";
        return std::nullopt;
    }
    MerchantBook book;
    bool loaded = false;
    try {
        loaded = book.load(fixture, error);
    } catch (const json::exception& problem) {
        error = problem.what();
    }
    if (!loaded) {
        // Every failure, from `load` or a caught exception, comes back prefixed with the fixture's
        // path.
        error = "the fixture file " + path + ": " + error;
        return std::nullopt;
    }
    return book;
}

bool MerchantBook::load(const json& fixture, std::string& error)
{
    // Also reports the first key when the fixture itself is not an object, since the chain below
    // asks for "operators" first.
    auto arrayAt = [&](const char* key) -> const json* {
        auto member = fixture.is_object() ? fixture.find(key) : fixture.end();
        if (!fixture.is_object() || member == fixture.end() || !member->is_array()) {
            error = std::string("\"") + key + "\" must be an array";
            return nullptr;
        }
        return &*member;
    };
    // Each lookup runs only if the previous one succeeded, so `error` names the first array that
    // is missing or of the wrong type.
    const json* operators = arrayAt("operators");
    const json* orders = operators ? arrayAt("orders") : nullptr;
    const json* merchants = orders ? arrayAt("merchants") : nullptr;
    const json* stores = merchants ? arrayAt("stores") : nullptr;
    const json* companies = stores ? arrayAt("expressCompanies") : nullptr;
    if (!companies)
        return false;

    for (size_t i = 0; i < operators->size(); ++i) {
        const json& entry = (*operators)[i];
        std::string where = "operators[" + std::to_string(i) + "]";
        Operator op;
        // A name string and integral sysUserId and merchantId are required; ids given as digit
        // strings or whole floats pass too.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()
            || !integerOf(entry.value("sysUserId", json())) || !integerOf(entry.value("merchantId", json()))) {
            error = where + " needs a name, a sysUserId and a merchantId";
            return false;
        }
        // Uppercased so `signin`, which uppercases the submitted password, compares digests in one
        // case. A missing digest reads as empty and fails the 32-digit check.
        op.passwordMd5 = upper(textAt(entry, "passwordMd5"));
        if (!isHexDigest(op.passwordMd5)) {
            error = where + ".passwordMd5 must be 32 hex digits";
            return false;
        }
        op.sysUserId = integerAt(entry, "sysUserId");
        op.name = entry["name"].get<std::string>();
        op.fullName = textAt(entry, "fullName");
        op.merchantId = integerAt(entry, "merchantId");
        // Only a present storeId binds the operator to one store; a present but non-integer value
        // reads as 0.
        if (entry.contains("storeId"))
            op.storeId = integerAt(entry, "storeId");
        // A missing member gives an empty array; a present member of another type is kept here and
        // refused just below.
        op.menuList = entry.value("menuList", json::array());
        op.roleName = textAt(entry, "roleName");
        op.operationList = entry.value("operationList", json::array());
        if (!op.menuList.is_array() || !op.operationList.is_array()) {
            error = where + ".menuList and .operationList must be arrays";
            return false;
        }
        m_operators.push_back(std::move(op));
    }

    std::set<std::int64_t> orderIds;
    for (size_t i = 0; i < orders->size(); ++i) {
        const json& entry = (*orders)[i];
        std::string where = "orders[" + std::to_string(i) + "]";
        if (!entry.is_object() || !integerOf(entry.value("storeId", json())) || !entry.contains("order")
            || !entry["order"].is_object()) {
            error = where + " needs a storeId and an order object";
            return false;
        }
        const json& order = entry["order"];
        for (const char* key : { "orderId", "merchantId", "orderType", "orderStatus" }) {
            if (!order.contains(key) || !integerOf(order[key])) {
                error = where + ".order." + key + " must be an integer";
                return false;
            }
        }
        // Ids must be unique because `findOrder` stops at the first match, so each id names
        // exactly one record.
        if (!orderIds.insert(integerAt(order, "orderId")).second) {
            error = where + ".order.orderId is used twice";
            return false;
        }
    }
    // The fixture orders are kept unchanged; `restoreOrders` copies them into `m_orders`, so the
    // actions' changes can be undone. On a new book `m_fixtureUpdate` is still null here, so this
    // call only builds the orders.
    m_fixtureOrders = *orders;
    restoreOrders();

    for (const auto& merchant : *merchants) {
        if (!merchant.is_object() || !integerOf(merchant.value("merchantId", json()))) {
            error = "every merchant needs a merchantId";
            return false;
        }
        // Keyed by id; a repeated id keeps the later entry.
        m_merchants[integerAt(merchant, "merchantId")] = merchant;
    }
    for (const auto& store : *stores) {
        if (!store.is_object() || !integerOf(store.value("storeId", json()))) {
            error = "every store needs a storeId";
            return false;
        }
        m_stores[integerAt(store, "storeId")] = store;
    }
    // Companies are only checked; they stay an array in fixture order, which `expressList` returns
    // as is.
    for (const auto& company : *companies) {
        if (!company.is_object() || !integerOf(company.value("expressId", json())) || !company.contains("name")
            || !company["name"].is_string()) {
            error = "every express company needs an expressId and a name";
            return false;
        }
    }
    m_expressCompanies = *companies;
    // The restore copy is taken here, before any `setOfferedVersion` call changes the live one.
    m_update = fixture.value("update", json::object());
    m_fixtureUpdate = m_update;
    if (!m_update.is_object()) {
        error = "\"update\" must be an object";
        return false;
    }
    // A present serverVersion that is not a string makes `value` throw, which `fromFile` catches.
    m_serverVersion = fixture.value("serverVersion", std::string("1.0.0"));
    return true;
}

// Changes only versionNo; `restoreOrders` puts the fixture's value back.
void MerchantBook::setOfferedVersion(const std::string& version) { m_update["versionNo"] = version; }

// Live sessions stay open; only the update info and orders go back to the fixture.
void MerchantBook::restoreOrders()
{
    if (m_fixtureUpdate.is_object())
        m_update = m_fixtureUpdate;
    m_orders.clear();
    for (const auto& entry : m_fixtureOrders)
        m_orders.push_back(Order { integerAt(entry, "storeId"), entry });
}

// An operation matches when its "code" member equals the code exactly; entries that are not
// objects are skipped.
bool MerchantBook::Operator::may(const std::string& operationCode) const
{
    return std::any_of(operationList.begin(), operationList.end(),
        [&](const json& operation) { return operation.is_object() && textAt(operation, "code") == operationCode; });
}

// Picks the first operator with that name and checks no password. Each call makes a fresh token
// and earlier tokens stay valid. An empty token is returned and not stored when none could be
// made, and also when no operator has the name.
std::string MerchantBook::openSession(const std::string& sysUserName)
{
    for (size_t i = 0; i < m_operators.size(); ++i) {
        if (m_operators[i].name != sysUserName)
            continue;
        std::string token = randomToken();
        if (!token.empty())
            m_sessions[token] = i;
        return token;
    }
    return {};
}

// The session holds an index into `m_operators`; only `load` adds to that vector.
const MerchantBook::Operator* MerchantBook::sessionOperator(const json& head) const
{
    std::string token = textAt(head, "token");
    if (token.empty())
        return nullptr;
    auto session = m_sessions.find(token);
    return session == m_sessions.end() ? nullptr : &m_operators[session->second];
}

// The order matters: sign-in and the update check come before the token check, and any name not
// matched below reaches `orderList`. A missing or unknown token gets code 302.
Reply MerchantBook::answer(const std::string& interfaceName, const json& head, const json& body)
{
    if (interfaceName == signinInterface)
        return signin(body);
    if (interfaceName == updateInterface)
        return checkUpdate(head);

    const Operator* op = sessionOperator(head);
    if (!op)
        return Reply { 302, "登录超时，请重新登录", json::object() };
    if (interfaceName == "getMainPageInfoForMerchant")
        return mainPageInfo(*op, body);
    if (interfaceName == "getOrderDetailByIdForMerchant")
        return orderDetail(*op, body);
    if (interfaceName == "getMerchantExpressList")
        return expressList();
    if (interfaceName == "doDeliver")
        return deliver(*op, body);
    if (interfaceName == "pickupByCode")
        return pickup(*op, body);
    if (interfaceName == "doRechargeOrder")
        return recharge(*op, body);
    return orderList(*op, interfaceName, body);
}

// A missing, null or blank user name or password gets one refusal; a wrong name and a wrong
// password share another, so the reply does not say which was wrong.
Reply MerchantBook::signin(const json& body)
{
    std::string userName;
    std::string password;
    if (!readText(body, "sysUserName", userName) || !readText(body, "password", password) || userName.empty()
        || password.empty())
        return refuse("用户名或密码不能为空");
    auto op = std::find_if(m_operators.begin(), m_operators.end(),
        [&](const Operator& candidate) { return candidate.name == userName; });
    // The submitted password is uppercased, so a digest sent in lowercase hex still matches the
    // stored uppercase one.
    if (op == m_operators.end() || !sameSecret(upper(password), op->passwordMd5))
        return refuse("用户名或密码错误");
    std::string token = randomToken();
    // No token could be made, so no session is opened and code 305 goes back.
    if (token.empty())
        return Reply { 305, "", json::object() };
    m_sessions[token] = static_cast<size_t>(op - m_operators.begin());
    return Reply { 200, "", signinBody(*op, token) };
}

// The merchant block appears only when the merchant is known. The store block appears whenever the
// operator is bound to a store, and carries a name and logo (the store's storeName and
// httpImageUrl) only when that store exists.
json MerchantBook::signinBody(const Operator& op, const std::string& token) const
{
    json body = {
        { "token", token },
        { "sysUser", { { "name", op.name }, { "fullName", op.fullName }, { "sysUserId", op.sysUserId } } },
        { "menuList", op.menuList },
        { "roleName", op.roleName },
        { "operationList", op.operationList },
    };
    if (auto merchant = m_merchants.find(op.merchantId); merchant != m_merchants.end()) {
        body["merchant"] = { { "merchantId", op.merchantId }, { "name", textAt(merchant->second, "name") },
            { "logo", textAt(merchant->second, "logo") } };
    }
    if (op.storeId) {
        auto store = m_stores.find(*op.storeId);
        json storeJson = { { "storeId", *op.storeId } };
        if (store != m_stores.end()) {
            storeJson["name"] = textAt(store->second, "storeName");
            storeJson["logo"] = textAt(store->second, "httpImageUrl");
        }
        body["store"] = std::move(storeJson);
    }
    return body;
}

// hasNewVersion holds when the client's head version is older than versionNo. An empty versionNo
// never offers an update, while a client sending no version against "1.0.0" compares [0, 0, 0]
// with [1, 0, 0] and is told to update. isForce is true only for a boolean true.
Reply MerchantBook::checkUpdate(const json& head) const
{
    std::string latest = textAt(m_update, "versionNo");
    bool newer = !latest.empty() && compareVersions(textAt(head, "version"), latest) < 0;
    return Reply { 200, "",
        {
            { "isForce", m_update.contains("isForce") && m_update["isForce"].is_boolean() && m_update["isForce"].get<bool>() },
            { "hasNewVersion", newer },
            { "versionInfo", {
                { "versionNo", latest },
                { "downloadUrl", textAt(m_update, "downloadUrl") },
                { "appVersionDescription", textAt(m_update, "appVersionDescription") },
                { "size", textAt(m_update, "size") },
            } },
        } };
}

// The merchant must match, and a store-bound operator must also match the order's store.
bool MerchantBook::visible(const Operator& op, const Order& order) const
{
    return integerAt(order.record.at("order"), "merchantId") == op.merchantId
        && (!op.storeId || *op.storeId == order.storeId);
}

// Since ids are unique, the first id match decides. An order outside the operator's view gives
// null just like a missing one, so both get the same refusal.
const MerchantBook::Order* MerchantBook::findOrder(const Operator& op, std::int64_t orderId) const
{
    for (const auto& order : m_orders) {
        if (integerAt(order.record.at("order"), "orderId") == orderId)
            return visible(op, order) ? &order : nullptr;
    }
    return nullptr;
}

MerchantBook::Order* MerchantBook::findOrder(const Operator& op, std::int64_t orderId)
{
    // The const overload finds the order; the cast only removes the const that call added, as this
    // overload runs on a non-const book.
    return const_cast<Order*>(static_cast<const MerchantBook*>(this)->findOrder(op, orderId));
}

Reply MerchantBook::mainPageInfo(const Operator& op, const json& body) const
{
    // The client's menu list is used when it sends an array, otherwise the operator's own. Ids
    // that are not integers or have no category are skipped, and repeats count once in order of
    // first appearance: [2, 9, 2, "1"] gives counts for 2, then 1.
    json menus = body.contains("menuList") && body["menuList"].is_array() ? body["menuList"] : op.menuList;
    std::vector<const Category*> asked;
    for (const auto& element : menus) {
        auto id = integerOf(element);
        auto category = std::find_if(std::begin(categories), std::end(categories),
            [&](const Category& candidate) { return id && candidate.menuId == *id; });
        if (category != std::end(categories) && std::find(asked.begin(), asked.end(), &*category) == asked.end())
            asked.push_back(&*category);
    }
    json counts = json::array();
    for (const Category* category : asked) {
        // No store filter or keyword, so each count is what the matching list returns when asked
        // with no filters.
        ListQuery query { category->listInterface, category->pageType, category->postType, 0, "" };
        counts.push_back({ { "menuId", category->menuId }, { "orderCount", listedOrders(op, query).size() } });
    }
    return Reply { 200, "", { { "menuList", counts } } };
}

std::vector<const MerchantBook::Order*> MerchantBook::listedOrders(const Operator& op, const ListQuery& query) const
{
    std::vector<const Order*> found;
    for (const auto& entry : m_orders) {
        const json& order = entry.record.at("order");
        if (!visible(op, entry) || !inListOf(query.interfaceName, order))
            continue;
        // pageType 1 keeps only pending orders; postType 0 and storeId 0 mean no filter; an empty
        // keyword matches all.
        if ((query.pageType == 1 && !isPending(order)) || (query.postType != 0 && integerAt(order, "postType") != query.postType)
            || (query.storeId != 0 && entry.storeId != query.storeId) || !matchesKeyword(entry.record, query.keyword))
            continue;
        found.push_back(&entry);
    }
    // Newest first; the order id breaks ties so that pages never overlap.
    std::stable_sort(found.begin(), found.end(), [](const Order* a, const Order* b) {
        const json& left = a->record.at("order");
        const json& right = b->record.at("order");
        // Times are compared as text, so a missing orderTime reads as empty and sorts after all
        // others.
        std::string leftTime = textAt(left, "orderTime");
        std::string rightTime = textAt(right, "orderTime");
        if (leftTime != rightTime)
            return leftTime > rightTime;
        return integerAt(left, "orderId") > integerAt(right, "orderId");
    });
    return found;
}

Reply MerchantBook::orderList(const Operator& op, const std::string& interfaceName, const json& body) const
{
    // Defaults: startIdx 0 and pageSize 10. pageSize must lie in 1 to 100, pageType in 0 to 1,
    // postType in 0 to 2; a malformed value is refused rather than replaced.
    std::int64_t startIdx = 0, pageSize = 10;
    ListQuery query { interfaceName, 0, 0, 0, "" };
    if (!readInteger(body, "startIdx", 0, startIdx) || startIdx < 0)
        return badParameter("startIdx");
    if (!readInteger(body, "pageSize", 10, pageSize) || pageSize < 1 || pageSize > 100)
        return badParameter("pageSize");
    if (!readInteger(body, "pageType", 0, query.pageType) || query.pageType < 0 || query.pageType > 1)
        return badParameter("pageType");
    if (!readInteger(body, "postType", 0, query.postType) || query.postType < 0 || query.postType > 2)
        return badParameter("postType");
    if (!readInteger(body, "storeId", 0, query.storeId))
        return badParameter("storeId");
    if (!readText(body, "keyword", query.keyword))
        return badParameter("keyword");

    std::vector<const Order*> found = listedOrders(op, query);
    json rows = json::array();
    // A start past the end clamps to the end, giving an empty page with hasMore false. With 25
    // matches: startIdx 10 and pageSize 10 give rows 10 to 19 and hasMore true; startIdx 20 gives
    // rows 20 to 24 and hasMore false.
    size_t first = static_cast<size_t>(std::min<std::int64_t>(startIdx, static_cast<std::int64_t>(found.size())));
    size_t last = std::min(found.size(), first + static_cast<size_t>(pageSize));
    for (size_t i = first; i < last; ++i) {
        const json& record = found[i]->record;
        // List rows carry only the order and its masked post; products, payments and the log
        // appear only in the detail.
        json row = { { "order", record.at("order") } };
        if (auto post = record.find("orderPost"); post != record.end() && post->is_object())
            row["orderPost"] = publicOrderPost(*post);
        rows.push_back(std::move(row));
    }
    return Reply { 200, "", { { "orderList", { { "list", rows }, { "hasMore", last < found.size() } } } } };
}

Reply MerchantBook::orderDetail(const Operator& op, const json& body) const
{
    std::int64_t orderId = 0;
    // The -1 fallback makes a missing orderId fail the range check.
    if (!readInteger(body, "orderId", -1, orderId) || orderId < 0)
        return badParameter("orderId");
    const Order* found = findOrder(op, orderId);
    if (!found)
        return refuse("订单不存在");
    const json& record = found->record;
    const json& order = record.at("order");

    json detail = { { "order", order } };
    if (auto merchant = m_merchants.find(integerAt(order, "merchantId")); merchant != m_merchants.end())
        detail["merchant"] = merchant->second;
    // Only the listed store keys are copied, so other store members never reach the client.
    if (auto store = m_stores.find(found->storeId); store != m_stores.end()) {
        json orderStore = json::object();
        for (const char* key : { "storeId", "storeName", "address", "phoneNums", "receiptNo", "gender", "httpImageUrl" }) {
            if (store->second.contains(key))
                orderStore[key] = store->second[key];
        }
        detail["orderStore"] = std::move(orderStore);
    }
    // These sections are copied only when the record has them; the three below always appear, as
    // empty arrays when missing.
    for (const char* key : { "agreement", "orderDiscount", "pickUp", "orderIntegral", "ordersExt", "rechargeInfo" }) {
        if (auto member = record.find(key); member != record.end())
            detail[key] = *member;
    }
    if (auto post = record.find("orderPost"); post != record.end() && post->is_object())
        detail["orderPost"] = publicOrderPost(*post);
    for (const char* key : { "orderOperates", "payments", "orderProducts" })
        detail[key] = record.value(key, json::array());

    // payed adds the numeric money of each payment object and is rounded to cents. nopay is
    // discountAmount minus payed, rounded and held at 0 or more. For example, discountAmount 30
    // with payments 12.5 and 10 gives payed 22.5 and nopay 7.5; payments of 35 give nopay 0.
    double payed = 0;
    for (const auto& payment : detail["payments"])
        payed += payment.is_object() ? amountAt(payment, "money") : 0.0;
    double due = amountAt(order, "discountAmount");
    detail["payInfo"] = { { "total", amountAt(order, "totalAmount") }, { "payed", std::round(payed * 100) / 100 },
        { "payedIntegral", 0 }, { "nopay", std::max(0.0, std::round((due - payed) * 100) / 100) } };
    return Reply { 200, "", detail };
}

Reply MerchantBook::expressList() const
{
    return Reply { 200, "", { { "expressList", m_expressCompanies }, { "hasMore", false } } };
}

// An action's needed order kind and status, each with the refusal sent when the order differs.
struct MerchantBook::ActionRule {
    OrderKind kind;
    const char* wrongKind;
    std::int64_t status;
    const char* wrongStatus;
};

// The required statuses equal the ones `isPending` uses, so the pending lists show exactly the
// orders each action accepts.
const MerchantBook::ActionRule MerchantBook::deliverRule { OrderKind::Express, "该订单不是快递订单", 5, "订单不是待发货状态，不能发货" };
const MerchantBook::ActionRule MerchantBook::pickupRule { OrderKind::Pickup, "该订单不是自提订单", 6, "订单不是待提货状态，不能提货" };
const MerchantBook::ActionRule MerchantBook::rechargeRule { OrderKind::Recharge, "该订单不是充值订单", 7, "订单不是待充值状态，不能充值" };

// Checks run in this order: exists and is visible, then kind, then status. The first failure fills
// `refusal` and returns null.
MerchantBook::Order* MerchantBook::actionableOrder(const Operator& op, std::int64_t orderId, const ActionRule& rule, Reply& refusal)
{
    Order* found = findOrder(op, orderId);
    if (!found) {
        refusal = refuse("订单不存在");
        return nullptr;
    }
    const json& order = found->record["order"];
    if (kindOf(order) != rule.kind) {
        refusal = refuse(rule.wrongKind);
        return nullptr;
    }
    if (integerAt(order, "orderStatus") != rule.status) {
        refusal = refuse(rule.wrongStatus);
        return nullptr;
    }
    return found;
}

Reply MerchantBook::deliver(const Operator& op, const json& body)
{
    if (!op.may(shipRight))
        return refuse("您没有发货权限");
    std::int64_t orderId = 0;
    std::int64_t expressId = 0;
    std::string waybill;
    std::string message;
    // Every body member is checked before the order is looked up, so a malformed request is
    // refused even for an order that does not exist.
    if (!readInteger(body, "orderId", -1, orderId) || orderId < 0)
        return badParameter("orderId");
    if (!readInteger(body, "expressId", -1, expressId) || expressId < 0)
        return badParameter("expressId");
    if (!readText(body, "expressOrderNo", waybill))
        return badParameter("expressOrderNo");
    if (!readText(body, "merchantMessage", message))
        return badParameter("merchantMessage");
    Reply refusal;
    Order* found = actionableOrder(op, orderId, deliverRule, refusal);
    if (!found)
        return refusal;
    json& order = found->record["order"];
    auto company = std::find_if(m_expressCompanies.begin(), m_expressCompanies.end(),
        [&](const json& candidate) { return integerAt(candidate, "expressId") == expressId; });
    if (company == m_expressCompanies.end())
        return refuse("快递公司不存在");
    // Checked only after the order passed, so order refusals take precedence over company and
    // waybill ones.
    if (expressId != otherExpressId && waybill.empty())
        return refuse("请输入运单号");

    // `operator[]` creates orderPost when missing; a value that is not an object is replaced by an
    // empty one.
    json& post = found->record["orderPost"];
    if (!post.is_object())
        post = json::object();
    post["expressId"] = expressId;
    post["expressName"] = textAt(*company, "name");
    post["expressOrderNo"] = waybill;
    // Status 5 becomes 6, which takes the order off the pending express list and puts it on the
    // pending pickup status, though its kind still keeps it out of pickup actions.
    order["orderStatus"] = 6;
    order["merchantMessage"] = message;
    order["deliverDate"] = localTimeText();
    // The log names the operator by full name, or by login name when that is empty.
    appendOperation(found->record, op.fullName.empty() ? op.name : op.fullName, 3);
    return Reply {};
}

Reply MerchantBook::pickup(const Operator& op, const json& body)
{
    if (!op.may(pickupRight))
        return refuse("您没有提货确认权限");
    std::int64_t orderId = 0;
    std::string code;
    if (!readInteger(body, "orderId", -1, orderId) || orderId < 0)
        return badParameter("orderId");
    if (!readText(body, "pickUpCode", code))
        return badParameter("pickUpCode");
    Reply refusal;
    Order* found = actionableOrder(op, orderId, pickupRule, refusal);
    if (!found)
        return refusal;
    json& order = found->record["order"];
    // The order's kind and status are checked before the code's presence, so a wrong order is
    // reported ahead of a missing code.
    if (code.empty())
        return refuse("请输入提货码");
    json& post = found->record["orderPost"];
    // A record with no post object, or a code that differs from the stored one, gets the same
    // refusal.
    if (!post.is_object() || !sameSecret(code, textAt(post, "pickUpCode")))
        return refuse("提货码错误");

    std::string now = localTimeText();
    // Status 8 and receivStatus 2 close the order; the same handling time goes into both the order
    // and its post.
    order["orderStatus"] = 8;
    order["handleTime"] = now;
    order["receivStatus"] = 2;
    post["handleTime"] = now;
    appendOperation(found->record, op.fullName.empty() ? op.name : op.fullName, 4);
    return Reply {};
}

Reply MerchantBook::recharge(const Operator& op, const json& body)
{
    // Recharge is guarded by the same operation code as delivery.
    if (!op.may(shipRight))
        return refuse("您没有充值处理权限");
    std::int64_t orderId = 0;
    std::string message;
    if (!readInteger(body, "orderId", -1, orderId) || orderId < 0)
        return badParameter("orderId");
    if (!readText(body, "merchantMessage", message))
        return badParameter("merchantMessage");
    Reply refusal;
    Order* found = actionableOrder(op, orderId, rechargeRule, refusal);
    if (!found)
        return refusal;
    json& order = found->record["order"];

    order["orderStatus"] = 8;
    order["handleTime"] = localTimeText();
    // Unlike `deliver`, which always overwrites merchantMessage, an empty message here keeps any
    // earlier one.
    if (!message.empty())
        order["merchantMessage"] = message;
    appendOperation(found->record, op.fullName.empty() ? op.name : op.fullName, 5);
    return Reply {};
}

} // namespace merchant_service
