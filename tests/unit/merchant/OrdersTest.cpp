/*
 * Drives the merchant order interfaces of a running MerchantService through the
 * MerchantServiceTest helpers: signIn yields a token, and post, detail and listPage send request
 * bodies and return the parsed reply. The tests cover who may act on an order, which kinds and
 * states each action accepts, and how a successful action changes detail, the lists and the
 * home-page counts. They also cover list paging, filters and search. Success is head.status 200, a
 * refused action is 301 with an exception text, and service().reset() puts the seeded orders back
 * as they were.
 */
#include "MerchantTestSupport.h"

#include <set>

using json = nlohmann::json;

namespace {

// Builds the deliver body; expressName is always sent empty, so the company name seen later in
// detail must come from expressId alone.
json shipBody(std::int64_t orderId, std::int64_t expressId, const std::string& waybill, const std::string& message = "")
{
    return { { "orderId", orderId }, { "merchantMessage", message }, { "expressId", expressId }, { "expressName", "" },
        { "expressOrderNo", waybill } };
}

// Scans body.menuList of a home reply for the entry with this menuId and returns its orderCount;
// an absent menu gives -1, which no real count equals, so a missing category fails a comparison
// instead of passing as zero.
int countOf(const json& homeReply, int menuId)
{
    for (const auto& item : homeReply["body"]["menuList"])
        if (item["menuId"] == menuId)
            return item["orderCount"];
    return -1;
}

} // namespace

// Each case pairs an operator with the one action its rights leave out; a refusal must be 301 with
// a message and must leave the order untouched.
TEST_F(MerchantServiceTest, ActionsNeedTheOperatorsRight)
{
    std::string clerk = signIn("clerk", "clerk123"); // DDCL only
    std::string boss = signIn("boss", "boss123");    // THYQSZ only, no store
    struct Case {
        const char* name;
        // A reference to the clerk or boss string above, so the table must not outlive those
        // locals.
        const std::string& token;
        const char* path;
        json body;
        std::int64_t orderId;
    };
    const Case cases[] = {
        { "clerk ships", clerk, deliverPath, shipBody(expressAwaitingShipment, 101, "SF1"), expressAwaitingShipment },
        { "clerk recharges", clerk, rechargePath, { { "orderId", rechargeAwaiting }, { "merchantMessage", "" } },
            rechargeAwaiting },
        { "boss confirms a pickup", boss, pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482913" } },
            pickupAwaiting },
    };
    std::string demo = signIn("demo", "demo123");
    for (const auto& c : cases) {
        // The order is read through demo before the attempt, and the whole order object is
        // compared after it, so a refused action that still wrote any field fails here.
        json before = detail(demo, c.orderId)["body"]["order"];
        json reply = post(c.path, c.body, c.token);
        EXPECT_EQ(reply["head"]["status"], 301) << c.name;
        EXPECT_FALSE(reply["head"]["exception"].get<std::string>().empty()) << c.name;
        EXPECT_EQ(detail(demo, c.orderId)["body"]["order"], before) << c.name << " changed the order";
    }
    // The other direction of the split: the clerk may confirm a pickup and the boss may recharge,
    // the latter even with merchantMessage left out.
    EXPECT_EQ(post(pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482913" } }, clerk)["head"]["status"], 200);
    EXPECT_EQ(post(rechargePath, { { "orderId", rechargeAwaiting } }, boss)["head"]["status"], 200);
}

// All cases run as demo, who holds the rights, so each refusal comes from the order's kind, its
// state or the request values, and the exception text must match exactly.
TEST_F(MerchantServiceTest, ActionsFollowTheOrdersKindAndState)
{
    std::string demo = signIn("demo", "demo123");
    struct Case {
        const char* name;
        const char* path;
        json body;
        const char* exception;
    };
    // Another store's order and another merchant's order get the same text as an unknown id, and
    // the masked pickup code shown in lists is refused like any wrong code.
    const Case cases[] = {
        { "ship a shipped order", deliverPath, shipBody(expressShipped, 101, "SF1"), "订单不是待发货状态，不能发货" },
        { "ship a pickup order", deliverPath, shipBody(pickupAwaiting, 101, "SF1"), "该订单不是快递订单" },
        { "ship without a waybill", deliverPath, shipBody(expressAwaitingShipment, 101, ""), "请输入运单号" },
        { "ship with an unknown company", deliverPath, shipBody(expressAwaitingShipment, 999, "X1"), "快递公司不存在" },
        { "ship another store's order", deliverPath, shipBody(otherStoreOrder, 101, "SF1"), "订单不存在" },
        { "pickup with a wrong code", pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482914" } }, "提货码错误" },
        { "pickup with the masked code", pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "****13" } },
            "提货码错误" },
        { "pickup without a code", pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "" } }, "请输入提货码" },
        { "pickup of an express order", pickupPath, { { "orderId", expressAwaitingShipment }, { "pickUpCode", "1" } },
            "该订单不是自提订单" },
        { "recharge a completed order", rechargePath, { { "orderId", rechargeDone } }, "订单不是待充值状态，不能充值" },
        { "recharge an express order", rechargePath, { { "orderId", expressAwaitingShipment } }, "该订单不是充值订单" },
        { "detail of another merchant's order", detailPath, { { "orderId", otherMerchantOrder } }, "订单不存在" },
        { "detail without an order id", detailPath, json::object(), "参数错误：orderId" },
        { "detail with an order id object", detailPath, { { "orderId", json::object() } }, "参数错误：orderId" },
    };
    for (const auto& c : cases) {
        json reply = post(c.path, c.body, demo);
        EXPECT_EQ(reply["head"]["status"], 301) << c.name;
        EXPECT_EQ(reply["head"]["exception"], c.exception) << c.name;
    }
    // After every refusal the two orders still carry their seeded statuses, 5 and 6.
    EXPECT_EQ(detail(demo, expressAwaitingShipment)["body"]["order"]["orderStatus"], 5);
    EXPECT_EQ(detail(demo, pickupAwaiting)["body"]["order"]["orderStatus"], 6);
}

// Menu 1 counts express orders awaiting shipment and menu 4 all express orders, as the category
// table further down maps them; shipping one must move it out of the first count and leave the
// second as it was.
TEST_F(MerchantServiceTest, ShippingChangesWhatDetailAndListsShow)
{
    std::string demo = signIn("demo", "demo123");
    json before = post(homePath, { { "menuList", { 1, 4 } } }, demo);

    // Company 102 with a waybill and a message; detail must then show the company name the service
    // looked up, the waybill, the message and a deliver date.
    json reply = post(deliverPath, shipBody(expressAwaitingShipment, 102, "YT123456", "周一发出"), demo);
    ASSERT_EQ(reply["head"]["status"], 200) << reply["head"]["exception"];

    json shipped = detail(demo, expressAwaitingShipment)["body"];
    EXPECT_EQ(shipped["order"]["orderStatus"], 6);
    EXPECT_EQ(shipped["order"]["merchantMessage"], "周一发出");
    EXPECT_FALSE(shipped["order"]["deliverDate"].get<std::string>().empty());
    EXPECT_EQ(shipped["orderPost"]["expressName"], "圆通速递");
    EXPECT_EQ(shipped["orderPost"]["expressOrderNo"], "YT123456");

    json after = post(homePath, { { "menuList", { 1, 4 } } }, demo);
    EXPECT_EQ(countOf(after, 1), countOf(before, 1) - 1);
    EXPECT_EQ(countOf(after, 4), countOf(before, 4));
    // A search of the pending express list by the shipped order's number comes back empty once the
    // order has left that state.
    json pending = listPage(postListPath, demo, 0, 1, 1, std::to_string(expressAwaitingShipment));
    EXPECT_TRUE(pending["body"]["orderList"]["list"].empty());

    // Without express the company is "其他" (300) and no waybill number is needed.
    std::int64_t next = listPage(postListPath, demo, 0, 1, 1)["body"]["orderList"]["list"][0]["order"]["orderId"];
    EXPECT_EQ(post(deliverPath, shipBody(next, 300, ""), demo)["head"]["status"], 200);
    EXPECT_EQ(detail(demo, next)["body"]["orderPost"]["expressName"], "其他");

    // After reset the shipped order is back at status 5, so later changes do not depend on this
    // test.
    service().reset();
    EXPECT_EQ(detail(demo, expressAwaitingShipment)["body"]["order"]["orderStatus"], 5);
}

// Completing an order sets status 8 and a handle time; for a pickup the same time must also appear
// on orderPost.
TEST_F(MerchantServiceTest, PickupAndRechargeCompleteTheOrder)
{
    std::string demo = signIn("demo", "demo123");
    ASSERT_EQ(post(pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482913" } }, demo)["head"]["status"], 200);
    json picked = detail(demo, pickupAwaiting)["body"];
    EXPECT_EQ(picked["order"]["orderStatus"], 8);
    EXPECT_FALSE(picked["order"]["handleTime"].get<std::string>().empty());
    EXPECT_EQ(picked["orderPost"]["handleTime"], picked["order"]["handleTime"]);
    // The same pickup a second time is refused, since the order is no longer awaiting pickup.
    EXPECT_EQ(post(pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482913" } }, demo)["head"]["status"], 301);

    ASSERT_EQ(post(rechargePath, { { "orderId", rechargeAwaiting }, { "merchantMessage", "" } }, demo)["head"]["status"],
        200);
    json recharged = detail(demo, rechargeAwaiting)["body"];
    EXPECT_EQ(recharged["order"]["orderStatus"], 8);
    EXPECT_FALSE(recharged["order"]["handleTime"].get<std::string>().empty());
    // The pending recharge list starts with 3 rows, as the filter test counts, so after one
    // recharge it holds 2 and none of them is the recharged order.
    json pendingRecharges = listPage(rechargeListPath, demo, 0, 1, 0)["body"]["orderList"]["list"];
    for (const auto& row : pendingRecharges)
        EXPECT_NE(row["order"]["orderId"], rechargeAwaiting);
    EXPECT_EQ(pendingRecharges.size(), 2u);
}

// listPage asks for pages of 10, as the second page starting at index 10 shows: the 14 pending
// express orders come as 10 with hasMore, then 4 without, and a start of 14 gives an empty list.
TEST_F(MerchantServiceTest, ListsPageNewestFirstWithHasMore)
{
    std::string demo = signIn("demo", "demo123");
    json first = listPage(postListPath, demo, 0, 1, 1)["body"]["orderList"];
    json second = listPage(postListPath, demo, 10, 1, 1)["body"]["orderList"];
    ASSERT_EQ(first["list"].size(), 10u);
    EXPECT_TRUE(first["hasMore"]);
    ASSERT_EQ(second["list"].size(), 4u);
    EXPECT_FALSE(second["hasMore"]);
    EXPECT_TRUE(listPage(postListPath, demo, 14, 1, 1)["body"]["orderList"]["list"].empty());

    std::set<std::int64_t> ids;
    // A starting bound that sorts after every time text in the fixture, so the first row always
    // passes the descending check.
    std::string previousTime = "9999";
    for (const auto& page : { first, second }) {
        for (const auto& row : page["list"]) {
            const json& order = row["order"];
            EXPECT_EQ(order["orderStatus"], 5);
            EXPECT_EQ(order["postType"], 1);
            // Time texts are compared as strings, so non-increasing text means newest first.
            EXPECT_LE(order["orderTime"].get<std::string>(), previousTime);
            previousTime = order["orderTime"];
            ids.insert(order["orderId"].get<std::int64_t>());
        }
    }
    // 14 distinct ids across both pages proves that no row repeats and none is skipped.
    EXPECT_EQ(ids.size(), 14u);

    // The raw post with a negative startIdx is refused with the parameter named in the message.
    json badPage = post(postListPath, { { "startIdx", -1 }, { "pageSize", 10 } }, demo);
    EXPECT_EQ(badPage["head"]["status"], 301);
    EXPECT_EQ(badPage["head"]["exception"], "参数错误：startIdx");
}

// Each case fixes the path, pageType, postType and keyword sent with startIdx 0, and the expected
// row count and hasMore of that first page.
TEST_F(MerchantServiceTest, ListFiltersAndSearch)
{
    std::string demo = signIn("demo", "demo123");
    struct Case {
        const char* name;
        const char* path;
        int pageType;
        int postType;
        std::string keyword;
        size_t rows;
        bool hasMore;
    };
    // The product-name search finds more than a page, so it is the one case with 10 rows and
    // hasMore true; a product sold only by another merchant is not found.
    const Case cases[] = {
        { "pickups awaiting", postListPath, 1, 2, "", 3, false },
        { "all pickups", postListPath, 0, 2, "", 6, false },
        { "all quick-pay", quickListPath, 0, 0, "", 4, false },
        { "recharges awaiting", rechargeListPath, 1, 0, "", 3, false },
        { "all recharges", rechargeListPath, 0, 0, "", 5, false },
        { "search by order number", searchPath, 0, 0, std::to_string(pickupAwaiting), 1, false },
        { "search by product name", searchPath, 0, 0, "花生油", 10, true },
        { "search by receiver phone", searchPath, 0, 0, "13931946499", 1, false },
        { "search by buyer name", searchPath, 0, 0, "周杰", 3, false },
        { "search by receiver name and pending", searchPath, 1, 0, "韩梅", 1, false },
        { "search finding nothing", searchPath, 0, 0, "不存在的商品", 0, false },
        { "search another merchant's product", searchPath, 0, 0, "铁观音", 0, false },
    };
    for (const auto& c : cases) {
        json reply = listPage(c.path, demo, 0, c.pageType, c.postType, c.keyword);
        ASSERT_EQ(reply["head"]["status"], 200) << c.name;
        EXPECT_EQ(reply["body"]["orderList"]["list"].size(), c.rows) << c.name;
        EXPECT_EQ(reply["body"]["orderList"]["hasMore"], c.hasMore) << c.name;
    }

    // The list never reveals a pickup code, only its masked form.
    json pickups = listPage(postListPath, demo, 0, 1, 2)["body"]["orderList"]["list"];
    for (const auto& row : pickups) {
        EXPECT_FALSE(row["orderPost"].contains("pickUpCode"));
        EXPECT_EQ(row["orderPost"]["starPickUpCode"].get<std::string>().substr(0, 4), "****");
    }
    EXPECT_FALSE(detail(demo, pickupAwaiting)["body"]["orderPost"].contains("pickUpCode"));

    // A merchant-level operator sees every store of the merchant.
    std::string boss = signIn("boss", "boss123");
    EXPECT_EQ(listPage(postListPath, boss, 0, 1, 1, "")["body"]["orderList"]["list"].size(), 10u);
    EXPECT_EQ(detail(boss, otherStoreOrder)["head"]["status"], 200);
    EXPECT_EQ(detail(boss, otherMerchantOrder)["head"]["status"], 301);
}

// The seven expected counts are in menuId order, so expected[menuId - 1] holds the count for that
// menu.
TEST_F(MerchantServiceTest, HomePageCountsPerCategory)
{
    std::string demo = signIn("demo", "demo123");
    json reply = post(homePath, { { "menuList", { 1, 2, 3, 4, 5, 6, 7 } } }, demo);
    const int expected[] = { 14, 3, 3, 19, 6, 5, 4 };
    for (int menuId = 1; menuId <= 7; ++menuId)
        EXPECT_EQ(countOf(reply, menuId), expected[menuId - 1]) << "menu " << menuId;

    // A duplicate id, an unknown id 9 and the non-number "x" still give exactly one entry, for
    // menu 2.
    json some = post(homePath, { { "menuList", { 2, 9, 2, "x" } } }, demo);
    EXPECT_EQ(some["body"]["menuList"], json::parse(R"([{"menuId": 2, "orderCount": 3}])"));

    std::string tea = signIn("tea", "tea123");
    // The tea operator belongs to another merchant and gets that merchant's own count of 2.
    EXPECT_EQ(countOf(post(homePath, { { "menuList", { 1 } } }, tea), 1), 2);
}

// For each of three operators, pages through the list each home category opens and checks that the
// number of distinct rows equals that category's home count.
TEST_F(MerchantServiceTest, EachCountIsTheRowsItsListPagesThrough)
{
    // The home page's categories: the list path each opens and the filters it posts.
    struct Category {
        int menuId;
        const char* path;
        int pageType;
        int postType;
    };
    const Category categories[] = {
        { 1, postListPath, 1, 1 }, { 2, postListPath, 1, 2 }, { 3, rechargeListPath, 1, 0 }, { 4, postListPath, 0, 1 },
        { 5, postListPath, 0, 2 }, { 6, rechargeListPath, 0, 0 }, { 7, quickListPath, 0, 0 },
    };
    for (const char* user : { "demo", "boss", "tea" }) {
        // Each operator's password is its name followed by 123.
        std::string token = signIn(user, std::string(user) + "123");
        json counts = post(homePath, { { "menuList", { 1, 2, 3, 4, 5, 6, 7 } } }, token);
        ASSERT_EQ(counts["head"]["status"], 200) << user;
        for (const auto& c : categories) {
            std::set<std::int64_t> ids;
            int startIdx = 0;
            // At most 10 pages of 10 rows are fetched, so a hasMore that never turns false cannot
            // loop forever; the counts then disagree instead.
            for (int pages = 0; pages < 10; ++pages) {
                json page = listPage(c.path, token, startIdx, c.pageType, c.postType)["body"]["orderList"];
                const size_t rows = page["list"].size();
                for (const auto& row : page["list"])
                    ids.insert(row["order"]["orderId"].get<std::int64_t>());
                // The next start is the previous start plus the rows received, so after the last
                // page startIdx equals the number of rows delivered.
                startIdx += static_cast<int>(rows);
                // More is promised exactly when a full page came and rows remain.
                if (!page["hasMore"].get<bool>()) {
                    EXPECT_LE(rows, 10u) << user << " menu " << c.menuId;
                    break;
                }
                EXPECT_EQ(rows, 10u) << user << " menu " << c.menuId << " page " << pages;
            }
            // If a row came twice the set would be smaller than the rows delivered.
            EXPECT_EQ(static_cast<int>(ids.size()), startIdx) << user << " menu " << c.menuId << ": a row came twice";
            EXPECT_EQ(countOf(counts, c.menuId), startIdx) << user << " menu " << c.menuId;
        }
    }
}
