#include "AppScenario.h"
#include "HangGuard.h"
#include "BarcodeImages.h"
#include "StandInScreens.h"

#include "Networking/QvNetworking.h"
#include "Order/DeliverViewController.h"
#include "Order/OrderListItemModel.h"
#include "Order/QvDeliverCompany.h"
#include "Order/QvDeliverCompanyItem.h"
#include "Order/QvOrderDetail.h"
#include "QvKit/QvZbarService.h"

#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableViewCell.h"
#include "ui/UILabel.h"
#include "ui/UITextField.h"

namespace scenario {
namespace {

constexpr const char* kShipOrderPath = "merchant-service/interface/order/doDeliver.do";
constexpr const char* kExpressListPath = "merchant-service/interface/order/getMerchantExpressList.do";
constexpr const char* kShipDetailPath = "merchant-service/interface/order/getOrderDetailByIdForMerchant.do";
// Store 1's express orders awaiting shipment.
constexpr long long kOrderA = 1506010001506;
constexpr long long kOrderB = 1506010001543;

using json = nlohmann::json;

// The ship screen as the express detail screen opens it, for demo signed in above a stand-in
// home page: from the storyboard "Order", given the order by "itemModel", pushed.
class ShipScenario : public AppScenario {
protected:
    void beforeLaunch() override { mainPage.emplace("MainPage", defineReplayingMainPageStoryboard); }
    void SetUp() override
    {
        AppScenario::SetUp();
        signIn("demo", "demo123");
    }

    // Builds the screen the way the express detail screen does; an empty orderId lets a test reach
    // the missing-id check.
    std::shared_ptr<DeliverViewController> openShipScreen(std::optional<NSNumber> orderId)
    {
        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("DeliverViewController");
        auto order = std::make_shared<QvOrderModle>();
        order->setOrderId(orderId);
        auto item = std::make_shared<OrderListItemModel>();
        item->setOrder(order);
        screen->setValueForKey("itemModel", item);
        rootNavigation()->pushViewController(screen, true);
        // Advancing just past the transition duration lets the push finish, so top() is the new
        // screen when the caller acts.
        RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01);
        return std::dynamic_pointer_cast<DeliverViewController>(screen);
    }
    std::shared_ptr<UIViewController> top() const { return rootNavigation()->topViewController(); }
    // Null whenever the top screen is not the company chooser, which is how the tests see that a
    // pick popped it.
    std::shared_ptr<QvDeliverCompany> chooser() const { return std::dynamic_pointer_cast<QvDeliverCompany>(top()); }

    // Opens the chooser from the ship screen and lets its first load arrive.
    void openChooser()
    {
        run("tap chooseCompanyButtton");
        run("settle");
        ASSERT_TRUE(chooser());
    }
    void choose(const std::string& company)
    {
        openChooser();
        // Taps the row with that name; once settled, the chooser has handed the company back and
        // popped.
        run("row " + company);
        run("settle");
    }
    std::vector<std::string> rowNames()
    {
        std::vector<std::string> names;
        for (auto& cell : chooser()->tableView()->visibleCells())
            names.push_back(cell->textLabel()->text());
        return names;
    }
    // The load-more footer is expected to show only while the last reply said more rows follow.
    bool loadMoreShown() { return !loadMoreFooter(*chooser()->tableView())->isHidden(); }
    // The next reply of the express list: these companies and the flag, or no list at all.
    void nextExpressList(std::optional<std::vector<std::pair<int, std::string>>> companies, bool hasMore)
    {
        // hasMore is always sent; with an empty optional the expressList key is left out, which
        // the chooser treats differently from an empty list.
        json body = { { "hasMore", hasMore } };
        if (companies) {
            body["expressList"] = json::array();
            for (auto& [id, name] : *companies)
                body["expressList"].push_back({ { "expressId", id }, { "name", name } });
        }
        // A one-time fault, so only the next list request gets this body.
        auto fault = MerchantService::Fault::replyWith(MerchantService::envelope("getMerchantExpressList", 200, "", body));
        fault.times = 1;
        service.setFault(kExpressListPath, fault);
    }

    // The order as the service now holds it.
    std::optional<int> orderStatusOnService(long long orderId)
    {
        // Stays empty when there is no reply or the reply lacks the order or its status.
        std::optional<int> status;
        bool replied = false;
        QvNetworking::instance()->POST(kShipDetailPath, { { "orderId", orderId } },
            [&](const std::optional<QvResponse>& response, NSErrorPtr) {
                replied = true;
                auto detail = response ? std::dynamic_pointer_cast<QvOrderDetail>(response->result) : nullptr;
                if (detail && detail->order() && detail->order()->orderStatus())
                    status = detail->order()->orderStatus()->intValue();
            });
        // Waits for the callback for at most the hang guard's time.
        RunLoop::main().waitUntil([&] { return replied; }, kHangGuardSeconds);
        return status;
    }
    json lastShipBody()
    {
        auto request = service.lastRequest(kShipOrderPath);
        // An empty json when no ship request has reached the service.
        return request ? (*request)["body"] : json();
    }

    std::optional<ScopedStoryboard> mainPage;
};

// The chooser against scripted list replies: a pull-down replaces the rows, a load-more appends
// them, and the footer follows hasMore.
TEST_F(ShipScenario, ChooserReplacesOnPullDownAppendsOnLoadMoreAndOffersLoadMoreOnlyWhileMoreFollow)
{
    openShipScreen(kOrderA);
    openChooser();
    EXPECT_EQ(top()->title(), "选择快递公司");
    auto request = service.lastRequest(kExpressListPath);
    ASSERT_TRUE(request);
    // Both this first load and the later load-more send an empty object.
    EXPECT_EQ((*request)["body"], json::object()) << "the list carries no paging keys";
    auto first = rowNames();
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first.front(), "顺丰速运");
    EXPECT_FALSE(loadMoreShown());
    // After the first load, currentIndex equals the number of rows.
    EXPECT_EQ(chooser()->currentIndex(), static_cast<std::int64_t>(first.size()));

    // Two companies with hasMore true: the pull-down must leave just these two and show the
    // footer.
    nextExpressList({ { { 1, "甲快递" }, { 2, "乙快递" } } }, true);
    run("pull");
    run("settle");
    EXPECT_EQ(rowNames(), (std::vector<std::string> { "甲快递", "乙快递" })) << "a pull-down replaces the rows";
    EXPECT_TRUE(loadMoreShown());

    // The load-more repeats id 1; it is appended anyway, giving four rows, and hasMore false hides
    // the footer.
    nextExpressList({ { { 3, "丙快递" }, { 1, "甲快递" } } }, false);
    run("tap 点击或上拉加载更多");
    run("settle");
    EXPECT_EQ(rowNames(), (std::vector<std::string> { "甲快递", "乙快递", "丙快递", "甲快递" })) << "a load-more appends";
    // Two rows from the pull-down plus two appended gives 4.
    EXPECT_EQ(chooser()->currentIndex(), 4);
    EXPECT_FALSE(loadMoreShown());
    EXPECT_EQ(service.lastRequest(kExpressListPath).value()["body"], json::object());

    // Replies that bring no rows: no list keeps them, a refused one keeps them, an empty list empties the table.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> kept { "甲快递", "乙快递", "丙快递", "甲快递" };
    const Case cases[] = {
        { "reply without a list", [&] { nextExpressList(std::nullopt, false); }, kept },
        { "refused reply", [&] {
             // A refused reply carries head status 301 and a message instead of a body.
             auto fault = MerchantService::Fault::headStatus(301, "暂无快递公司");
             fault.times = 1;
             service.setFault(kExpressListPath, fault);
         },
            kept },
        { "empty list", [&] { nextExpressList(std::vector<std::pair<int, std::string>> {}, false); }, {} },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        run("pull");
        run("settle");
        EXPECT_EQ(rowNames(), c.rows);
        // Every reply, even a refused one, must end the pull-down's refreshing state.
        EXPECT_FALSE(refreshHeader(*chooser()->tableView())->isRefreshing());
        EXPECT_FALSE(loadMoreShown());
    }
}

TEST_F(ShipScenario, APickedCompanyComesBackToTheShipScreenAndLeavingWithoutAPickKeepsIt)
{
    auto ship = openShipScreen(kOrderA);
    run("expect [deliverCompany: (请选择快递公司)]");

    choose("顺丰速运");
    // The ship screen is on top again and keeps the picked company, with id 101.
    EXPECT_EQ(top(), ship) << "a pick pops the chooser";
    ASSERT_TRUE(ship->expressCompany());
    EXPECT_EQ(ship->expressCompany()->expressId(), NSNumber(101));
    run("expect [deliverCompany: 顺丰速运]");

    choose("中通快递");
    EXPECT_EQ(ship->expressCompany()->name(), "中通快递");
    run("expect [deliverCompany: 中通快递]");

    openChooser();
    // Backing out of the chooser without a row leaves the earlier pick untouched.
    run("back");
    EXPECT_EQ(top(), ship);
    EXPECT_EQ(ship->expressCompany()->name(), "中通快递");
    run("expect [deliverCompany: 中通快递]");
}

// Each case opens a fresh ship screen, arranges one missing or bad input and taps send; the toast
// names the first check that fails, and no ship request goes out.
TEST_F(ShipScenario, EachCheckStopsTheSendWithItsToastInTheirOrder)
{
    struct Case {
        const char* name;
        std::optional<NSNumber> orderId;
        std::function<void(DeliverViewController&)> arrange;
        const char* toast;
    };
    auto company = [](std::optional<NSNumber> id, std::string name) {
        auto item = std::make_shared<QvDeliverCompanyItem>();
        item->setExpressId(id);
        item->setName(name);
        return item;
    };
    // The third case, with both company and waybill missing, shows that the company check runs
    // before the waybill check.
    const Case cases[] = {
        { "no company, waybill typed", kOrderA, [&](DeliverViewController&) { run("type deleverCode SF100"); }, "请选择快递公司" },
        { "company but no waybill", kOrderA, [&](DeliverViewController&) { choose("顺丰速运"); }, "请输入订单号码" },
        { "no company and no waybill: the company is asked for first", kOrderA, [&](DeliverViewController&) {}, "请选择快递公司" },
        { "a company name in the field but none kept", kOrderA,
            [&](DeliverViewController& ship) {
                // Text set straight on the field, not through the chooser: the check goes by the
                // kept company, so it still asks for one.
                ship.deliverCompany()->setText("顺丰速运");
                run("type deleverCode SF100");
            },
            "请选择快递公司" },
        { "an order without its id", std::nullopt,
            [&](DeliverViewController&) {
                // Company and waybill are both valid here, so only the order id check can stop the
                // send.
                choose("顺丰速运");
                run("type deleverCode SF100");
            },
            "订单信息有误，无法发货" },
        { "a kept company without its id", kOrderA,
            [&](DeliverViewController& ship) {
                // A kept company set by key without an id, while the field shows its name, reaches
                // the check that asks for a new pick.
                ship.setValueForKey("expressCompany", company(std::nullopt, "某快递"));
                ship.deliverCompany()->setText("某快递");
                run("type deleverCode SF100");
            },
            "请重新选择快递公司" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ship = openShipScreen(c.orderId);
        c.arrange(*ship);
        run("tap sendProduct");
        EXPECT_EQ(visibleToastText(), c.toast);
        run("settle");
        EXPECT_EQ(service.requestCount(kShipOrderPath), 0) << "nothing is sent";
        EXPECT_EQ(top(), ship);
        // back pops this screen, so the next case pushes its own above the home page.
        run("back");
    }
}

TEST_F(ShipScenario, AnExpressShipmentSendsTheFiveKeysToastsAndPopsAndTheOrderIsShipped)
{
    auto home = top();
    openShipScreen(kOrderA);
    choose("顺丰速运");
    run("type deleverCode SF1234567890");
    // The two spaces leave a leading space in the typed text, and the expected merchantMessage
    // keeps it.
    run("type salerMessage  请轻放");

    // Standard error is captured around the tap only; the chosen company's name must end one of
    // its lines.
    testing::internal::CaptureStderr();
    run("tap sendProduct");
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("] 顺丰速运\n"), std::string::npos) << console;
    // Counted straight after the tap, so the post has not been made yet.
    EXPECT_EQ(service.requestCount(kShipOrderPath), 0) << "the post waits 0.5 s behind the loading indicator";
    run("settle");

    // Exactly these five keys, with 101 as the id the chooser gave this company.
    EXPECT_EQ(lastShipBody(), (json { { "orderId", kOrderA }, { "merchantMessage", " 请轻放" }, { "expressId", 101 },
                                  { "expressName", "顺丰速运" }, { "expressOrderNo", "SF1234567890" } }));
    EXPECT_EQ(visibleToastText(), "发货成功");
    EXPECT_EQ(top(), home);
    // The shipped order reads 6 on the service; the refused and dropped tests still see 5.
    EXPECT_EQ(orderStatusOnService(kOrderA), 6);
}

TEST_F(ShipScenario, AScannedWaybillReplacesTheFieldAndIsSent)
{
    auto ship = openShipScreen(kOrderB);
    choose("圆通速递");
    run("type deleverCode typed-first");

    run("tap scanButton");
    // zbar() is the scanning service the screen holds for the current scan.
    auto firstService = ship->zbar();
    ASSERT_TRUE(firstService);
    // The QR image holds the waybill text, which overwrites typed-first.
    run("scan " + BarcodeImages::writePng(BarcodeImages::qrBytes("YT9876543210"), "waybill.png"));
    run("expect [deleverCode: YT9876543210]");

    // A second scan comes with a service of its own and replaces the text again.
    run("tap scanButton");
    EXPECT_NE(ship->zbar(), firstService);
    run("scan " + BarcodeImages::writeJpeg(BarcodeImages::ean13("690123456789"), "waybill.jpg"));
    // The EAN-13 image is built from twelve digits, and the reading adds the check digit: odd
    // places 6+0+2+4+6+8=26, even places (9+1+3+5+7+9)×3=102, total 128, so the digit is 10−8=2.
    run("expect [deleverCode: 6901234567892]");

    run("tap sendProduct");
    run("settle");
    EXPECT_EQ(lastShipBody().value("expressOrderNo", ""), "6901234567892");
    EXPECT_EQ(lastShipBody().value("expressId", 0), 102);
    EXPECT_EQ(orderStatusOnService(kOrderB), 6);
}

// Switching express off moves the rows up, hides the company row and ships under the other company
// with the waybill already typed.
TEST_F(ShipScenario, WithoutExpressTheRowsMoveUpOverHalfASecondAndTheOtherCompanyIsSent)
{
    auto ship = openShipScreen(kOrderA);
    run("type deleverCode KEPT-1");
    // The constraint the switch changes; its first item is the view that moves.
    auto position = ship->originePosision();
    ASSERT_TRUE(position);
    auto moved = position->firstItem();
    const CGFloat topWhileExpress = moved->frame().origin.y;

    run("tap deliverSwitch");
    EXPECT_FALSE(ship->isExpress());
    EXPECT_EQ(position->constant(), -60);
    // The frame jumps at once by the constant's −60; only the layer's position animation lasts the
    // half second.
    EXPECT_EQ(moved->frame().origin.y, topWhileExpress - 60);
    auto animation = moved->layer().animationForKey("position");
    ASSERT_TRUE(animation) << "the move is animated";
    EXPECT_EQ(animation->duration, 0.5);
    run("absent 快递公司：");
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(moved->layer().animationForKey("position"));

    run("tap sendProduct");
    run("settle");
    // The waybill typed before the switch is still sent, under id 300 for the other company.
    EXPECT_EQ(lastShipBody(), (json { { "orderId", kOrderA }, { "merchantMessage", "" }, { "expressId", 300 },
                                  { "expressName", "其他" }, { "expressOrderNo", "KEPT-1" } }));
    EXPECT_EQ(visibleToastText(), "发货成功");
    EXPECT_NE(top(), ship);
}

TEST_F(ShipScenario, ARefusedShipKeepsTheScreenAndItsInputsAndTheOtherCompanyStaysKept)
{
    auto ship = openShipScreen(kOrderA);
    choose("顺丰速运");
    run("tap deliverSwitch");
    run("type salerMessage 周一发");

    // The toast must show the message this refusal carries.
    service.setFault(kShipOrderPath, MerchantService::Fault::headStatus(301, "订单已被处理"));
    run("tap sendProduct");
    run("settle");
    EXPECT_EQ(visibleToastText(), "订单已被处理") << "the central error hook tells";
    EXPECT_EQ(top(), ship);
    run("expect [salerMessage: 周一发]");
    // The refused ship leaves the order at status 5.
    EXPECT_EQ(orderStatusOnService(kOrderA), 5);

    // Express again: the kept company is now "其他", which needs no waybill number, whatever
    // the company field still shows.
    service.clearFaults();
    run("tap deliverSwitch");
    run("expect [deliverCompany: 顺丰速运]");
    run("tap sendProduct");
    run("settle");
    // Sent under the other company, id 300, with an empty waybill and the message typed before the
    // refusal.
    EXPECT_EQ(lastShipBody(), (json { { "orderId", kOrderA }, { "merchantMessage", "周一发" }, { "expressId", 300 },
                                  { "expressName", "其他" }, { "expressOrderNo", "" } }));
    EXPECT_EQ(visibleToastText(), "发货成功");
}

// The service read the ship request and the connection closed before any answer: one tap is one
// request, whatever the transfer library would do with a connection it reused.
TEST_F(ShipScenario, AShipWhoseConnectionClosedUnansweredReachesTheServiceOnce)
{
    auto ship = openShipScreen(kOrderA);
    choose("顺丰速运");
    run("type deleverCode SF1234567890");
    // For one request the service reads the ship request and closes without answering.
    auto drop = MerchantService::Fault::drop();
    drop.times = 1;
    service.setFault(kShipOrderPath, drop);

    run("tap sendProduct");
    run("settle");
    // One tap gives one request: nothing is sent again after the drop.
    EXPECT_EQ(service.requestCount(kShipOrderPath), 1);
    EXPECT_EQ(visibleToastText(), "未能连接到服务器");
    EXPECT_EQ(top(), ship) << "the screen keeps its inputs for another try";
    EXPECT_EQ(orderStatusOnService(kOrderA), 5);

    run("tap sendProduct");
    run("settle");
    // The second tap is the second request; with the drop used up, it ships the order.
    EXPECT_EQ(service.requestCount(kShipOrderPath), 2);
    EXPECT_EQ(visibleToastText(), "发货成功");
    EXPECT_EQ(orderStatusOnService(kOrderA), 6);
}

TEST_F(ShipScenario, AScreenLeftBeforeTheReplyToastsAndPopsNothing)
{
    auto home = top();
    openShipScreen(kOrderA);
    // The other company needs no waybill, so the send goes out with nothing typed.
    choose("其他");
    run("tap sendProduct");
    // back runs before settle, so the screen is gone while its request waits.
    run("back");
    ASSERT_EQ(top(), home);
    run("settle");
    EXPECT_EQ(lastShipBody().value("expressName", ""), "其他");
    EXPECT_EQ(visibleToastText(), "发货成功");
    EXPECT_EQ(top(), home);
    // Two controllers: the sign-in screen and the home page above it.
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u) << "the home page stays";
}

} // namespace
} // namespace scenario
