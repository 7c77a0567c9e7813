/*
 * Drives the order list through device commands against a recording merchant service, checking its
 * rows, paging, pull-to-refresh, row navigation and recovery from a failed load. The fixture
 * registers the Order and MainPage storyboards in beforeLaunch so they exist when the application
 * starts, then signs in during SetUp. Each test opens the list with openList, which pushes the
 * OrderEntry scene carrying four keyed values and waits for it to settle. Assertions read the
 * device's rendered text and the controller's orders, and count requests on kListPath to tell a
 * reload or a page load from nothing happening.
 */
#include "AppScenario.h"
#include "StandInScreens.h"

#include "Order/OrderListItemModel.h"
#include "Order/QvOrderListViewController.h"
#include "Resources/Storyboards.h"

#include "foundation/NSNumber.h"
#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"

namespace scenario {
namespace {

// Every check on loading counts or inspects requests on this path; a page load and a refresh
// differ only in the startIdx of the request body.
constexpr const char* kListPath = "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do";

// The order list as the home page opens it, for demo signed in above a stand-in home page, with
// stand-in detail screens: driven through the device as a person uses it.
class OrderListScenario : public AppScenario {
protected:
    void beforeLaunch() override
    {
        mainPage.emplace("MainPage", defineReplayingMainPageStoryboard);
        // The Order storyboard holds both the list scenes and the StandInOrderScreen scenes, so a
        // tapped row can push a detail screen the tests can inspect.
        orderStoryboard.emplace("Order", [](UIStoryboardDefinition& storyboard) {
            defineOrderListScenes(storyboard);
            defineStandInOrderStoryboard(storyboard);
        });
    }
    void SetUp() override
    {
        AppScenario::SetUp();
        // Signing in after the base SetUp has launched the application means each test starts on
        // the signed-in navigation stack.
        signIn("demo", "demo123");
    }

    std::shared_ptr<QvOrderListViewController> openList(int orderType, int pageType, int postType, const std::string& title)
    {
        // The three numbers and the title are set by key before the push and the settle; the
        // result is null if the OrderEntry scene is not a QvOrderListViewController.
        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry");
        screen->setValueForKey("orderType", NSNumber(orderType));
        screen->setValueForKey("pageType", NSNumber(pageType));
        screen->setValueForKey("postType", NSNumber(postType));
        screen->setValueForKey("listTitle", title);
        rootNavigation()->pushViewController(screen, true);
        run("settle");
        return std::dynamic_pointer_cast<QvOrderListViewController>(screen);
    }
    std::string screenText() { return device->execute("show").message; }
    std::string rowsText()
    {
        auto result = device->execute("rows");
        // A failed "rows" command gives an empty string, so the callers' find() checks fail
        // instead of matching text in an error message.
        return result.ok ? result.message : std::string();
    }
    std::shared_ptr<UIViewController> top() const { return rootNavigation()->topViewController(); }

    std::optional<ScopedStoryboard> mainPage;
    std::optional<ScopedStoryboard> orderStoryboard;
};

TEST_F(OrderListScenario, ThePendingShipmentsReadAsRowsPageOnScrollAndRefreshOnPull)
{
    auto list = openList(1, 1, 1, "待发货订单");
    ASSERT_TRUE(list);
    run("expect 待发货订单");
    std::string rows = rowsText();
    EXPECT_NE(rows.find("orderListTable:"), std::string::npos) << rows;
    // The newest order first, with its status, buyer, phone, time and both amounts.
    EXPECT_NE(rows.find("orderListTable: 10 rows, "), std::string::npos) << rows;
    EXPECT_NE(rows.find("[0] "), std::string::npos) << rows;
    EXPECT_NE(rows.find("待发货 | 下单人："), std::string::npos) << rows;
    EXPECT_EQ(list->orders().size(), 10u);

    run("scroll end");
    run("settle");
    // Scrolling to the end asks for the next page from index 10, and the 4 orders it returns bring
    // the list to 14.
    EXPECT_EQ(service.lastRequest(kListPath).value()["body"].value("startIdx", -1), 10);
    EXPECT_EQ(list->orders().size(), 14u);
    run("scroll end");
    run("settle");
    // After that page of 4, fewer than the 10 asked for, a second scroll to the end makes no third
    // request.
    EXPECT_EQ(service.requestCount(kListPath), 2) << "no load-more after the last page";
    EXPECT_NE(rowsText().find("[13] "), std::string::npos) << "the last row is on screen";

    run("scroll top");
    run("pull");
    run("settle");
    // Pulling from the top asks again from index 0, and the 14 rows give way to the first page's
    // 10 rather than gaining 10 more.
    EXPECT_EQ(service.lastRequest(kListPath).value()["body"].value("startIdx", -1), 0);
    EXPECT_EQ(list->orders().size(), 10u);
}

TEST_F(OrderListScenario, ARowOpensItsOrderAndTheReturnReloadsTheList)
{
    // With post type 2 the rows show the pickup-code and expected-pickup fields.
    auto list = openList(1, 1, 2, "待自提订单");
    std::string rows = rowsText();
    EXPECT_NE(rows.find("提货码："), std::string::npos) << rows;
    EXPECT_NE(rows.find("预计提货："), std::string::npos) << rows;

    run("row 提货码：");
    run("settle");
    auto detail = std::dynamic_pointer_cast<StandInOrderScreen>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->identifier, "DeliveryOrderViewController");
    ASSERT_TRUE(detail->itemModel);
    // The detail screen receives the very model object the list holds first, compared by pointer.
    EXPECT_EQ(detail->itemModel, list->orders().front());

    const int before = service.requestCount(kListPath);
    run("back");
    run("settle");
    EXPECT_EQ(top(), list);
    // Coming back to the list makes exactly one new list request.
    EXPECT_EQ(service.requestCount(kListPath), before + 1);
    run("expect 待自提订单");
}

TEST_F(OrderListScenario, AFailedLoadShowsTheEmptyViewAndATapOnItLoadsAgain)
{
    auto list = openList(1, 1, 1, "待发货订单");
    // With the request dropped, the pull leaves the list showing its empty view and no buyer rows.
    service.setFault(kListPath, MerchantService::Fault::drop());
    run("pull");
    run("settle");
    run("expect 暂无订单");
    run("absent 下单人：");

    service.clearFaults();
    // After the faults are cleared, tapping the empty view's reload text requests again and the
    // rows return.
    run("tap 轻触屏幕重新加载");
    run("settle");
    run("absent 暂无订单");
    EXPECT_NE(rowsText().find("下单人："), std::string::npos);
}

} // namespace
} // namespace scenario
