/*
 * Exercises the order-list screen through a fixture that drives a scripted merchant service, a
 * navigation stack and a manually advanced run loop. Each test opens or pushes the list with
 * opener settings and lets time pass, either by a fixed amount or by settling. It then checks the
 * request bodies the service recorded, the rows the table holds, and which of rows, empty view and
 * load-more footer is visible. Paging is followed through startIdx and currentIndex: a first page
 * of 10, a load-more of 4, and header refreshes that restart from zero and replace the rows.
 */
#include "OrderListFixture.h"

#include "QvKit/QvHud.h"

#include "foundation/NSNotificationCenter.h"
#include "ui/UIGestureRecognizer.h"
#include "ui/UITableView.h"

namespace orderlist {
namespace {

// No members of its own; it only gives the TEST_F cases below a suite name over the shared
// fixture.
class QvOrderListViewControllerTest : public OrderListFixture { };

TEST_F(QvOrderListViewControllerTest, LoadsTenThenFourAndARefreshStartsAgainFromZeroAndReplaces)
{
    // The home page below hides the bar; the list shows it again.
    navigation()->setNavigationBarHidden(true);
    // push is used rather than open, which elsewhere returns with the first request already
    // counted, so the clock still stands at the moment of appearance and the delays below can be
    // stepped through.
    auto list = push(toShip());
    EXPECT_EQ(list->title(), "待发货订单");
    EXPECT_FALSE(navigation()->isNavigationBarHidden());

    // 0.1 s after appearing the pull-down begins; the post follows the indicator 0.5 s later.
    RunLoop::main().advance(0.09);
    EXPECT_FALSE(header(*list)->isRefreshing());
    RunLoop::main().advance(0.02);
    EXPECT_TRUE(header(*list)->isRefreshing());
    EXPECT_TRUE(QvHud::loadingHud());
    // The clock is now at 0.56 s, still short of the 0.1 + 0.5 = 0.6 s at which the post goes out,
    // so nothing has been requested yet.
    RunLoop::main().advance(0.45);
    EXPECT_EQ(service.requestCount(kPostAndPickUpPath), 0);
    settle();
    EXPECT_EQ(service.requestCount(kPostAndPickUpPath), 1) << "one request for the first appearance";
    EXPECT_FALSE(QvHud::loadingHud());
    EXPECT_FALSE(header(*list)->isRefreshing());

    EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 0);
    EXPECT_EQ(list->orders().size(), 10u);
    EXPECT_EQ(list->orderListTable()->numberOfRowsInSection(0), 10);
    // currentIndex counts the rows loaded so far and becomes the next load-more's startIdx.
    EXPECT_EQ(list->currentIndex(), 10);
    EXPECT_TRUE(loadMoreShown(*list));
    EXPECT_TRUE(rowsShown(*list));
    const auto firstPage = orderIds(*list);
    EXPECT_EQ(firstPage.front(), 1506010001543) << "newest first";

    footer(*list)->beginRefreshing();
    settle();
    // The load-more asks from the previous currentIndex of 10, and the four rows it brings raise
    // the index to 14.
    EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 10);
    EXPECT_EQ(list->orders().size(), 14u);
    EXPECT_EQ(list->orderListTable()->numberOfRowsInSection(0), 14);
    EXPECT_EQ(list->currentIndex(), 14);
    // The control follows the reply's more-flag, and here the second page ends the list.
    EXPECT_FALSE(loadMoreShown(*list));
    EXPECT_FALSE(footer(*list)->isRefreshing());
    auto twoPages = orderIds(*list);
    EXPECT_TRUE(std::equal(firstPage.begin(), firstPage.end(), twoPages.begin())) << "a load-more appends";

    // Only two rows, yet the reply still claims more, so the control's visibility cannot come from
    // the page being full.
    replyRows(kPostAndPickUpPath, json::array({ row(42, 1, 1, 5), row(43, 1, 1, 5) }), true, 1);
    header(*list)->beginRefreshing();
    settle();
    EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 0);
    EXPECT_EQ(orderIds(*list), (std::vector<long long> { 42, 43 })) << "a refresh replaces the rows";
    // A refresh sets currentIndex to the size of the replacing page, here 2, not to 10 + 2.
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_TRUE(loadMoreShown(*list)) << "the server's flag alone decides";
}

// What each opener sets, and the path, the six keys and the title that follow.
TEST_F(QvOrderListViewControllerTest, PostsThePathOfItsCategoryWithTheSixKeysAsSet)
{
    // One opener setup per case, with the request path, the complete body and the title it should
    // lead to.
    struct Case {
        const char* name;
        Settings settings;
        const char* path;
        json body;
        const char* title;
    };
    // The settings hold std::any values, so numbers are wrapped as NSNumber and texts as
    // std::string, the way an opener would pass them.
    auto number = [](int value) { return std::any(NSNumber(value)); };
    auto text = [](const char* value) { return std::any(std::string(value)); };
    // orderType 1 and 2 post to the post-and-pickup path, 3 to quick pass and 4 to recharge, and
    // no type goes to search; a missing or empty listTitle falls back to the default title.
    const Case cases[] = {
        { "待自提订单", { { "orderType", number(1) }, { "pageType", number(1) }, { "postType", number(2) }, { "listTitle", text("待自提订单") } },
            kPostAndPickUpPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 1 }, { "postType", 2 }, { "storeId", 0 }, { "keyword", "" } },
            "待自提订单" },
        { "自提订单", { { "orderType", number(2) }, { "pageType", number(0) }, { "postType", number(2) }, { "listTitle", text("自提订单") } },
            kPostAndPickUpPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 2 }, { "storeId", 0 }, { "keyword", "" } },
            "自提订单" },
        { "闪付订单", { { "orderType", number(3) }, { "pageType", number(0) }, { "postType", number(0) }, { "listTitle", text("闪付订单") } },
            kQuickPassPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 }, { "storeId", 0 }, { "keyword", "" } },
            "闪付订单" },
        { "待充值订单", { { "orderType", number(4) }, { "pageType", number(1) }, { "postType", number(0) }, { "listTitle", text("待充值订单") } },
            kRechargePath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 1 }, { "postType", 0 }, { "storeId", 0 }, { "keyword", "" } },
            "待充值订单" },
        { "search", { { "pageType", number(0) }, { "postType", number(0) }, { "keyword", text("张伟") } },
            kSearchPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 }, { "storeId", 0 }, { "keyword", "张伟" } },
            "订单列表" },
        { "search with an empty text and an empty title", { { "keyword", text("") }, { "listTitle", text("") } },
            kSearchPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 }, { "storeId", 0 }, { "keyword", "" } },
            "订单列表" },
        { "a store given", { { "orderType", number(4) }, { "storeId", number(1) } },
            kRechargePath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 }, { "storeId", 1 }, { "keyword", "" } },
            "订单列表" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the service makes requestCount below count only this case's opening.
        service.reset();
        auto list = open(c.settings);
        ASSERT_EQ(service.requestCount(c.path), 1);
        // The whole body is compared, so any extra or missing key fails the case, not just a wrong
        // value.
        EXPECT_EQ(lastBody(c.path), c.body);
        EXPECT_EQ(list->title(), c.title);
        EXPECT_TRUE(rowsShown(*list)) << "store 1 has orders of every kind";
        // Popping returns the stack to its root so the next case opens from the same place.
        navigation()->popViewControllerAnimated(false);
    }
}

TEST_F(QvOrderListViewControllerTest, APickUpRowIsTallerAndShowsItsCodeAndDate)
{
    const json pickUp = { { "starPickUpCode", "48****13" }, { "pickUpTime", "2015-06-03 18:00:00" } };
    // The fourth row argument is the status code and the third the post type, with 2 for pickup
    // and 1 for express, as the trailing comments show.
    replyRows(kPostAndPickUpPath, json::array({
        row(1, 1, 2, 6, pickUp),                            // pickup waiting for its pickup
        row(2, 1, 1, 6, { { "starPickUpCode", "" } }),      // shipped express: status 6, no code
        row(3, 1, 2, 6, nullptr),                           // no delivery record at all
        row(4, 1, 2, 8, pickUp),                            // picked up already
    }));
    // pageType 0 is a list of all orders, which is why each row below shows its status.
    auto list = open({ { "orderType", NSNumber(2) }, { "pageType", NSNumber(0) }, { "postType", NSNumber(2) } });
    auto table = list->orderListTable();
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);

    struct Expected {
        CGFloat height;
        const char* identifier;
        std::string status;
        std::string code;
        std::string date;
    };
    // Only row 0 has a pickup post type, status 6 and a code together; every other row lacks at
    // least one of these and gets the plain 80-point cell.
    const Expected expected[] = {
        { 100, "OrderListCellPickUpIdentifier", "待收货", "提货码：48****13", "预计提货：2015-06-03" },
        { 80, "OrderListCellIdentifier", "待收货", "", "" },
        { 80, "OrderListCellIdentifier", "待收货", "", "" },
        { 80, "OrderListCellIdentifier", "已完成", "", "" },
    };
    for (long r = 0; r < 4; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto indexPath = NSIndexPath::indexPathForRow(r, 0);
        EXPECT_EQ(table->rectForRowAtIndexPath(indexPath).height(), expected[r].height);
        auto cell = std::dynamic_pointer_cast<OrderListTableViewCell>(table->cellForRowAtIndexPath(indexPath));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), expected[r].identifier);
        EXPECT_EQ(cell->statusLable()->text(), expected[r].status);
        EXPECT_FALSE(cell->statusLable()->isHidden()) << "a list of all orders shows the status";
        // The plain cell may have no pickup labels at all, so a missing label reads as an empty
        // text.
        EXPECT_EQ(cell->pickNOLable() ? cell->pickNOLable()->text() : "", expected[r].code);
        EXPECT_EQ(cell->prePickUpTime() ? cell->prePickUpTime()->text() : "", expected[r].date);
        // Both prices come from the fixture's row defaults and are shown with two decimals.
        EXPECT_EQ(cell->priceLable()->text(), "12.50");
        EXPECT_EQ(cell->originPrice()->text(), "20.00");
    }
}

TEST_F(QvOrderListViewControllerTest, AFailedLoadLeavesOnlyTheEmptyViewWhoseTapRefreshes)
{
    struct Case {
        const char* name;
        MerchantService::Fault fault;
    };
    // One fault where the service answers with a non-200 head status and one where the connection
    // drops; both must end the same way.
    const Case cases[] = {
        { "refused by the service", MerchantService::Fault::headStatus(301, "查询失败") },
        { "no connection", MerchantService::Fault::drop() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults left from the previous case are cleared first, otherwise this opening would fail
        // too.
        service.clearFaults();
        auto list = open(toShip());
        // Loading the second page first shows that a failed refresh hides all 14 rows rather than
        // dropping any.
        footer(*list)->beginRefreshing();
        settle();
        ASSERT_EQ(list->orders().size(), 14u);

        service.setFault(kPostAndPickUpPath, c.fault);
        header(*list)->beginRefreshing();
        settle();
        EXPECT_TRUE(emptyViewShown(*list));
        EXPECT_EQ(list->orders().size(), 14u) << "the rows stay, hidden";
        // currentIndex is reset before the request goes out and is not restored when it fails.
        EXPECT_EQ(list->currentIndex(), 0) << "the refresh had started again from zero";
        // It stays hidden, as the second page had left it.
        EXPECT_FALSE(loadMoreShown(*list)) << "the load-more control stays as it was";
        EXPECT_FALSE(header(*list)->isRefreshing());

        service.clearFaults();
        const int before = service.requestCount(kPostAndPickUpPath);
        auto taps = list->emptyView()->gestureRecognizers();
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_TRUE(list->emptyView()->isUserInteractionEnabled());
        // Firing the recognizer runs its action directly, which must start a first-page request.
        taps.front()->fire();
        settle();
        EXPECT_EQ(service.requestCount(kPostAndPickUpPath), before + 1);
        EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 0);
        EXPECT_TRUE(rowsShown(*list));
        // The successful reply replaces the 14 kept rows with a fresh page of 10.
        EXPECT_EQ(list->orders().size(), 10u);
        navigation()->popViewControllerAnimated(false);
    }
}

// Replies that bring no rows: no list keeps the rows, an empty page on a refresh empties them.
TEST_F(QvOrderListViewControllerTest, AReplyWithoutAListKeepsTheRowsAndAnEmptyPageShowsTheEmptyView)
{
    auto list = open(toShip());
    // A 200 reply whose orderList carries a more-flag but no list at all.
    service.setFault(kPostAndPickUpPath, MerchantService::Fault::replyWith(MerchantService::envelope(
                                             "getPostAndPickUpOrdersForMerchant", 200, "", { { "orderList", { { "hasMore", false } } } })));
    header(*list)->beginRefreshing();
    settle();
    // With no list in the reply the 10 rows stay, yet the false more-flag still hides the control.
    EXPECT_EQ(list->orders().size(), 10u);
    EXPECT_TRUE(rowsShown(*list));
    EXPECT_FALSE(loadMoreShown(*list));

    // An empty array, unlike a missing list, replaces the rows with nothing.
    replyRows(kPostAndPickUpPath, json::array());
    header(*list)->beginRefreshing();
    settle();
    EXPECT_TRUE(list->orders().empty());
    EXPECT_EQ(list->orderListTable()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(emptyViewShown(*list));
}

// The list's category names the detail screen; a search result row goes by its order's own type.
TEST_F(QvOrderListViewControllerTest, ARowOpensTheDetailScreenOfItsKindWithTheRowAsItemModel)
{
    // The second row argument is the order's own type; type 9 leads to no detail screen in a
    // search list.
    const json rows = json::array({ row(11, 1, 1, 5), row(12, 2, 0, 8), row(13, 5, 0, 7), row(14, 9, 0, 8) });
    // Every path replies with the same four rows, so only the list's category can change the
    // outcome.
    for (const char* path : { kPostAndPickUpPath, kQuickPassPath, kRechargePath, kSearchPath })
        replyRows(path, rows);
    struct Case {
        int orderType;
        long row;
        const char* screen; // nullptr: the row opens nothing
    };
    // For lists 1 to 4 the category alone decides, so list 4 opens the recharge screen even for
    // the type-9 row; a search list (type 0) routes 1, 2 and 5 by the row and opens nothing for 9.
    const Case cases[] = {
        { 1, 0, "DeliveryOrderViewController" },
        { 2, 1, "DeliveryOrderViewController" },
        { 3, 0, "QuickPayOrderViewController" },
        { 4, 3, "TransChargeViewController" },
        { 0, 0, "DeliveryOrderViewController" },
        { 0, 1, "QuickPayOrderViewController" },
        { 0, 2, "TransChargeViewController" },
        { 0, 3, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.orderType) + ", row " + std::to_string(c.row));
        auto list = open({ { "orderType", NSNumber(c.orderType) } });
        list->orderListTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(c.row, 0))->handleTapInside();
        if (!c.screen) {
            EXPECT_EQ(top(), list);
            navigation()->popViewControllerAnimated(false);
            continue;
        }
        // The wait covers the push animation with a 0.01 s margin before the new top screen is
        // read.
        RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01);
        auto detail = std::dynamic_pointer_cast<StandInOrderScreen>(top());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->identifier, c.screen);
        // The detail holds the very row object the list holds, compared as a shared pointer, not a
        // copy.
        EXPECT_EQ(detail->itemModel, list->orders()[static_cast<size_t>(c.row)]);
        navigation()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(QvOrderListViewControllerTest, ReturningFromADetailScreenReloadsTheFirstPage)
{
    auto list = open(toShip());
    footer(*list)->beginRefreshing();
    settle();
    ASSERT_EQ(list->orders().size(), 14u);
    // Two pages were loaded first so the reload on return shows as a drop from 14 rows back to 10.
    list->orderListTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0))->handleTapInside();
    settle();
    ASSERT_NE(top(), list);
    const int before = service.requestCount(kPostAndPickUpPath);

    navigation()->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(top(), list);
    // Reappearing triggers exactly one first-page request, and the load-more control returns with
    // it.
    EXPECT_EQ(service.requestCount(kPostAndPickUpPath), before + 1);
    EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 0);
    EXPECT_EQ(list->orders().size(), 10u);
    EXPECT_TRUE(loadMoreShown(*list));
}

TEST_F(QvOrderListViewControllerTest, AnOrderNotificationReloadsTheFirstPageOnlyWhileTheListIsVisible)
{
    auto list = open(toShip());
    footer(*list)->beginRefreshing();
    settle();
    ASSERT_EQ(list->orders().size(), 14u);
    int before = service.requestCount(kPostAndPickUpPath);

    // The notification reloads the visible list at once, with the HUD but not the pull-down
    // header.
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    EXPECT_FALSE(header(*list)->isRefreshing()) << "without the pull-down's animation";
    EXPECT_TRUE(QvHud::loadingHud());
    settle();
    EXPECT_EQ(service.requestCount(kPostAndPickUpPath), before + 1);
    EXPECT_EQ(lastBody(kPostAndPickUpPath).value("startIdx", -1), 0);
    EXPECT_EQ(list->orders().size(), 10u);

    // Covered by a detail screen, the list hears nothing.
    list->orderListTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->handleTapInside();
    settle();
    ASSERT_NE(top(), list);
    before = service.requestCount(kPostAndPickUpPath);
    // The same notification sent while a detail screen covers the list makes no request.
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    settle();
    EXPECT_EQ(service.requestCount(kPostAndPickUpPath), before);
}

TEST_F(QvOrderListViewControllerTest, OpenersSetTheListByKeyOrByTypedSetters)
{
    // Instantiated straight from the storyboard and never pushed, so nothing loads and only the
    // setters are exercised.
    auto screen = std::dynamic_pointer_cast<QvOrderListViewController>(
        UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry"));
    ASSERT_TRUE(screen);
    // A numeric key accepts an NSNumber, a plain int or an optional NSNumber; text keys take
    // std::string.
    EXPECT_TRUE(screen->setValueForKey("orderType", NSNumber(3)));
    EXPECT_TRUE(screen->setValueForKey("pageType", 1));
    EXPECT_TRUE(screen->setValueForKey("postType", std::optional<NSNumber>(NSNumber(2))));
    EXPECT_TRUE(screen->setValueForKey("keyword", std::string("西湖")));
    EXPECT_TRUE(screen->setValueForKey("listTitle", std::string("闪付订单")));
    EXPECT_EQ(screen->orderType(), 3);
    EXPECT_EQ(screen->pageType(), 1);
    EXPECT_EQ(screen->postType(), 2);
    EXPECT_EQ(screen->storeId(), 0) << "no opener sets it";
    EXPECT_EQ(screen->keyword(), "西湖");
    EXPECT_EQ(screen->listTitle(), "闪付订单");

    // A string for a numeric key and an unknown key are both refused, and the earlier orderType of
    // 3 stays.
    EXPECT_FALSE(screen->setValueForKey("orderType", std::string("3")));
    EXPECT_FALSE(screen->setValueForKey("menuId", NSNumber(1)));
    EXPECT_EQ(screen->orderType(), 3);
    // Each refusal records one programming error; the two expected ones are cleared once counted.
    EXPECT_EQ(programmingErrors.size(), 2u) << "a wrong type and an unknown key are the opener's mistakes";
    programmingErrors.clear();
}

} // namespace
} // namespace orderlist
