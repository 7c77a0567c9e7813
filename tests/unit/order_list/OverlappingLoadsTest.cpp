/*
 * Drives the order list and the express-company chooser against a LoopbackServer that holds every
 * list and express request until the test answers it, so replies can arrive in any order. openList
 * pushes the list, lets its request go out and answers it with the first page. posted advances the
 * main run loop and waits for the next held request, counting requests in asked. answer releases
 * one held request by index and runs the completion once the loop's outside work has dropped. The
 * table-driven test fires two overlapping loads, checks their startIdx, answers them in the listed
 * order, and then checks which rows remain and that no header or footer is still spinning.
 */
#include "AppDelegate.h"
#include "KitTest.h"
#include "LoopbackServer.h"
#include "MerchantService.h"
#include "StandInScreens.h"
#include "TestBundle.h"

#include "Order/OrderListItemModel.h"
#include "Order/QvDeliverCompany.h"
#include "Order/QvDeliverCompanyItem.h"
#include "Order/QvOrderListViewController.h"
#include "Resources/Storyboards.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace overlapping {
namespace {

using json = nlohmann::json;

constexpr const char* kListPath = "/merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do";
constexpr const char* kExpressPath = "/merchant-service/interface/order/getMerchantExpressList.do";

// Pages as the service sends them, by the first and last order id they hold.
struct Page {
    long long first;
    long long last;
    bool hasMore;
};
// The first two pages of the list as it first loads, and its first page once order 100 came in.
constexpr Page kFirst { 101, 110, true };
// Ids 111 to 114: the last four orders, with nothing after them.
constexpr Page kSecond { 111, 114, false };
// The refreshed first page, shifted by one to 100 to 109 and still with more to come.
constexpr Page kNewFirst { 100, 109, true };

// Expands pages into their ids in order; for example, ids({ kFirst }) gives 101 through 110.
std::vector<long long> ids(std::initializer_list<Page> pages)
{
    std::vector<long long> result;
    for (const auto& page : pages)
        for (long long id = page.first; id <= page.last; ++id)
            result.push_back(id);
    return result;
}

// Each row carries only an id, the two types and status 5, which is enough for orderIds to read.
LoopbackServer::Reply listReply(const Page& page)
{
    json rows = json::array();
    for (long long id : ids({ page }))
        rows.push_back({ { "order", { { "orderId", id }, { "orderType", 1 }, { "postType", 1 }, { "orderStatus", 5 } } } });
    return { 200, "application/json",
        MerchantService::envelope("getPostAndPickUpOrdersForMerchant", 200, "", { { "orderList", { { "list", rows }, { "hasMore", page.hasMore } } } }).dump() };
}

// An HTTP 500 whose body is not the service envelope, used as a failed load.
const LoopbackServer::Reply kFailure { 500, "application/json", R"({"status_code":500,"message":"service error"})" };

// Loads that overlap, on a list whose requests the server holds until the test answers each:
// whatever the order of the replies, the rows are a run of pages the server sent, each once.
class OverlappingLoadsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Hold mode leaves every request on these paths unanswered until answerHeld is called for
        // it.
        server.on(kListPath, { .mode = LoopbackServer::Mode::Hold });
        server.on(kExpressPath, { .mode = LoopbackServer::Mode::Hold });
        bundle = std::make_unique<TestBundle>(server.baseURL());
        application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        orderStoryboard = std::make_unique<ScopedStoryboard>("Order", [](UIStoryboardDefinition& storyboard) {
            defineOrderListScenes(storyboard);
            defineOrderShipScenes(storyboard);
            defineStandInOrderStoryboard(storyboard);
        });
    }

    void TearDown() override
    {
        // Releases whatever the server still holds before the application is torn down.
        server.release();
        orderStoryboard.reset();
        delegate.reset();
        application.reset();
        KitTest::TearDown();
        bundle.reset();
    }

    std::shared_ptr<UINavigationController> navigation() const
    {
        return std::dynamic_pointer_cast<UINavigationController>(delegate->window()->rootViewController());
    }

    // The home page's "待发货订单", its first page in.
    std::shared_ptr<QvOrderListViewController> openList()
    {
        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry");
        screen->setValueForKey("orderType", NSNumber(1));
        screen->setValueForKey("pageType", NSNumber(1));
        screen->setValueForKey("postType", NSNumber(1));
        navigation()->pushViewController(screen, false);
        // The list asks once on its own when pushed; asked - 1 is the index of that request.
        posted();
        answer(asked - 1, listReply(kFirst));
        return std::dynamic_pointer_cast<QvOrderListViewController>(screen);
    }

    // Lets what was asked go out (the first load's 0.1 s, the request's 0.5 s), and waits until
    // the server holds it.
    void posted()
    {
        // 0.7 s is more than the two delays together (0.6 s).
        RunLoop::main().advance(0.7);
        // asked is incremented first, so after the nth request the call waits for n held requests.
        ASSERT_TRUE(server.waitForHeld(++asked)) << "request " << asked << " never came";
    }
    // Lets the server answer the request that came `index`-th, and the completion run.
    void answer(size_t index, const LoopbackServer::Reply& reply)
    {
        // Outside work counted before answering: the reply's arrival lowers it, which tells the
        // wait below that the completion is queued.
        const int before = RunLoop::main().pending().outsideWork;
        server.answerHeld(index, reply);
        // Waits up to 30 s, after which runPending runs the completion on the main loop.
        ASSERT_TRUE(RunLoop::main().waitUntil([&] { return RunLoop::main().pending().outsideWork < before; }, 30.0))
            << "request " << index << " was not answered";
        RunLoop::main().runPending();
    }

    static std::vector<long long> orderIds(const QvOrderListViewController& list)
    {
        std::vector<long long> result;
        // Every item is expected to hold an order with an id, as listReply always sends one.
        for (const auto& item : list.orders())
            result.push_back(item->order()->orderId()->longLongValue());
        return result;
    }

    LoopbackServer server;
    // Requests held so far, across all cases in a test; heldRequest indices start at 0.
    size_t asked { 0 };
    std::unique_ptr<TestBundle> bundle;
    std::shared_ptr<UIApplication> application;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<ScopedStoryboard> orderStoryboard;
};

TEST_F(OverlappingLoadsTest, TheRowsAreAlwaysPagesTheServerSentEachOnce)
{
    using Step = std::function<void(QvOrderListViewController&)>;
    // Both a pull and the "order" notification refresh from startIdx 0, as the cases' starts show.
    const Step pull = [](QvOrderListViewController& list) { refreshHeader(*list.orderListTable())->beginRefreshing(); };
    const Step loadMore = [](QvOrderListViewController& list) { loadMoreFooter(*list.orderListTable())->beginRefreshing(); };
    const Step notification = [](QvOrderListViewController&) { NSNotificationCenter::defaultCenter().postNotificationName("order"); };
    struct Answer {
        size_t request; // 0: the first asked in the case, 1: the second
        LoopbackServer::Reply reply;
    };
    struct Case {
        const char* name;
        Step firstAsk;
        // startIdx the first request must carry: 0 for a refresh, and 10 for a load-more after the
        // first page.
        std::int64_t firstStart;
        Step secondAsk;
        std::int64_t secondStart;
        std::vector<Answer> answers;
        std::vector<long long> rows;
        bool rowsShown;
        // startIdx the screen would use for its next load-more.
        std::int64_t nextStart;
    };
    // Only the load started last decides the outcome: a reply to an earlier load is dropped
    // whether it arrives first or last, and a load-more started during a refresh asks from 0 too.
    // When the latest refresh fails, the rows stay at the first page but are not shown, and the
    // next start falls back to 0.
    const Case cases[] = {
        { "two refreshes, answered in order", notification, 0, notification, 0,
            { { 0, listReply(kFirst) }, { 1, listReply(kNewFirst) } }, ids({ kNewFirst }), true, 10 },
        { "two refreshes, the later answered first", notification, 0, notification, 0,
            { { 1, listReply(kNewFirst) }, { 0, listReply(kFirst) } }, ids({ kNewFirst }), true, 10 },
        { "two refreshes, the earlier failing last", pull, 0, notification, 0,
            { { 1, listReply(kNewFirst) }, { 0, kFailure } }, ids({ kNewFirst }), true, 10 },
        { "a refresh, then at once a load-more, answered in order", pull, 0, loadMore, 0,
            { { 0, listReply(kNewFirst) }, { 1, listReply(kNewFirst) } }, ids({ kNewFirst }), true, 10 },
        { "a refresh, then at once a load-more, answered the other way", pull, 0, loadMore, 0,
            { { 1, listReply(kNewFirst) }, { 0, listReply(kNewFirst) } }, ids({ kNewFirst }), true, 10 },
        { "a load-more, then a refresh, answered in order", loadMore, 10, notification, 0,
            { { 0, listReply(kSecond) }, { 1, listReply(kNewFirst) } }, ids({ kNewFirst }), true, 10 },
        { "a load-more, then a refresh answered first", loadMore, 10, notification, 0,
            { { 1, listReply(kNewFirst) }, { 0, listReply(kSecond) } }, ids({ kNewFirst }), true, 10 },
        { "a load-more, then a refresh that fails", loadMore, 10, notification, 0,
            { { 0, listReply(kSecond) }, { 1, kFailure } }, ids({ kFirst }), false, 0 },
        { "a load-more that fails after a refresh", loadMore, 10, pull, 0,
            { { 1, listReply(kNewFirst) }, { 0, kFailure } }, ids({ kNewFirst }), true, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on(kListPath, { .mode = LoopbackServer::Mode::Hold });
        auto list = openList();
        ASSERT_EQ(orderIds(*list), ids({ kFirst }));
        // The requests of this case are number base and base + 1 in the server's count.
        const size_t base = asked;

        c.firstAsk(*list);
        posted();
        c.secondAsk(*list);
        posted();
        EXPECT_EQ(json::parse(server.heldRequest(base).body)["body"]["startIdx"], c.firstStart);
        EXPECT_EQ(json::parse(server.heldRequest(base + 1).body)["body"]["startIdx"], c.secondStart);
        // Answers go out in the case's order, with request 0 or 1 offset by base.
        for (const auto& a : c.answers)
            answer(base + a.request, a.reply);

        EXPECT_EQ(orderIds(*list), c.rows);
        EXPECT_EQ(!list->orderListTable()->isHidden() && list->emptyView()->isHidden(), c.rowsShown);
        EXPECT_EQ(list->requestBody()["startIdx"], c.nextStart) << "where the next load-more starts";
        EXPECT_FALSE(refreshHeader(*list->orderListTable())->isRefreshing());
        EXPECT_FALSE(loadMoreFooter(*list->orderListTable())->isRefreshing());
        // Popping ends the case, so the next case opens a fresh list.
        navigation()->popViewControllerAnimated(false);
    }
}

// Loads that follow one another still page as before: the second page is appended, a refresh
// replaces both.
TEST_F(OverlappingLoadsTest, LoadsOneAfterAnotherPageAsBefore)
{
    auto list = openList();
    loadMoreFooter(*list->orderListTable())->beginRefreshing();
    posted();
    // A load-more after the first page starts at 10, the number of rows held.
    EXPECT_EQ(json::parse(server.heldRequest(1).body)["body"]["startIdx"], 10);
    answer(1, listReply(kSecond));
    EXPECT_EQ(orderIds(*list), ids({ kFirst, kSecond }));
    // currentIndex counts the rows held: 10 plus 4.
    EXPECT_EQ(list->currentIndex(), 14);

    refreshHeader(*list->orderListTable())->beginRefreshing();
    posted();
    // A refresh restarts at 0, and its page replaces both earlier pages.
    EXPECT_EQ(json::parse(server.heldRequest(2).body)["body"]["startIdx"], 0);
    answer(2, listReply(kNewFirst));
    EXPECT_EQ(orderIds(*list), ids({ kNewFirst }));
    EXPECT_EQ(list->currentIndex(), 10);
}

// The chooser pages through the same rule: a pull-down superseded by a later one changes nothing.
TEST_F(OverlappingLoadsTest, TheChoosersRowsComeFromItsLatestPullDown)
{
    // Builds an express-list reply with one company per name and ids counting up from 1.
    auto companies = [](std::initializer_list<const char*> names) {
        json list = json::array();
        long id = 1;
        for (const char* name : names)
            list.push_back({ { "expressId", id++ }, { "name", name } });
        return LoopbackServer::Reply { 200, "application/json",
            MerchantService::envelope("getMerchantExpressList", 200, "", { { "expressList", list }, { "hasMore", false } }).dump() };
    };
    auto chooser = std::dynamic_pointer_cast<QvDeliverCompany>(
        UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("QvDeliverCompany"));
    navigation()->pushViewController(chooser, false);
    // The chooser asks on its own when pushed; this is request 0.
    posted();
    refreshHeader(*chooser->tableView())->endRefreshing();
    // Ending and then beginning the header starts a second pull while request 0 is still held.
    refreshHeader(*chooser->tableView())->beginRefreshing();
    posted();

    // The later pull is answered first; the earlier reply, arriving after it, must not replace its
    // rows.
    answer(1, companies({ "顺丰速运", "其他" }));
    answer(0, companies({ "圆通速递" }));
    std::vector<std::string> names;
    for (const auto& company : chooser->companys())
        names.push_back(company->name().value_or(""));
    EXPECT_EQ(names, (std::vector<std::string> { "顺丰速运", "其他" }));
    // currentIndex equals the number of companies kept, two.
    EXPECT_EQ(chooser->currentIndex(), 2);
}

}
} // namespace overlapping
