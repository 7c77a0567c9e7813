#include "AppScenario.h"
#include "StandInScreens.h"

#include "Order/DeliverViewController.h"
#include "Order/DeliveryOrderViewController.h"
#include "Order/OrderDetailProductTableViewCell.h"
#include "Order/OrderListItemModel.h"
#include "Order/QuickPayOrderViewController.h"
#include "Order/TransChargeViewController.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIScrollView.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableView.h"
#include "ui/UITextField.h"

namespace scenario {
namespace {

using json = nlohmann::json;

// Request paths are read from the screen classes, so the tests count and fault the same paths
// those screens post to.
constexpr const char* kDetailPath = QvOrderDetailViewController::kDetailPath;
constexpr const char* kPickupPath = DeliveryOrderViewController::kPickupPath;
constexpr const char* kRechargePath = TransChargeViewController::kRechargePath;

// Store 1's orders.
constexpr long long kExpressFull = 1506010001506;
constexpr long long kExpressSparse = 1506010001543;
constexpr long long kExpressShipped = 1506010000544;
constexpr long long kPickupWaiting = 1506010000729; // code 482913
constexpr long long kPickupDone = 1506010000840;
constexpr long long kQuickPayFull = 1506010000988;
constexpr long long kQuickPaySparse = 1506010000951;
constexpr long long kRechargeWaiting = 1506010001099;
constexpr long long kRechargeDone = 1506010001173;

// Storyboard identifiers of the three detail screens, which also equal their class names as the
// push test compares them.
const char* const kDeliveryScreen = "DeliveryOrderViewController";
const char* const kQuickPayScreen = "QuickPayOrderViewController";
const char* const kRechargeScreen = "TransChargeViewController";

// A detail screen as the order list or push routing opens it: from the storyboard "Order", given
// an item whose order carries only the id, pushed above a stand-in home page.
class OrderDetailScenario : public AppScenario {
protected:
    void beforeLaunch() override { mainPage.emplace("MainPage", defineReplayingMainPageStoryboard); }
    void SetUp() override
    {
        AppScenario::SetUp();
        signIn("demo", "demo123");
    }

    // Back to the sign-in screen and in again as another operator.
    void signInAs(const std::string& user)
    {
        // Signing in starts from the sign-in screen, and every operator's password is the user
        // name followed by "123".
        rootNavigation()->popToRootViewControllerAnimated(false);
        signIn(user, user + "123");
    }

    template<typename Screen = DeliveryOrderViewController>
    std::shared_ptr<Screen> open(const std::string& identifier, std::optional<long long> orderId)
    {
        // With no orderId the order carries no id at all; AnItemWithoutAnOrderIdAsksForNothing
        // relies on that.
        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier(identifier);
        auto order = std::make_shared<QvOrderModle>();
        if (orderId)
            order->setOrderId(NSNumber(*orderId));
        auto item = std::make_shared<OrderListItemModel>();
        item->setOrder(order);
        // The item is set by key, as routing hands it over, before the push so the screen finds it
        // when it loads.
        screen->setValueForKey("itemModel", item);
        rootNavigation()->pushViewController(screen, true);
        run("settle");
        // Null when the instantiated screen is not a Screen.
        return std::dynamic_pointer_cast<Screen>(screen);
    }
    std::shared_ptr<DeliveryOrderViewController> openDelivery(long long orderId) { return open(kDeliveryScreen, orderId); }

    std::shared_ptr<UIViewController> top() const { return rootNavigation()->topViewController(); }

    // "(no label)" marks a missing or non-label view, so a wrong tag fails with a readable value.
    static std::string text(const std::shared_ptr<UILabel>& label) { return label ? label->text() : "(no label)"; }
    static std::string tagged(DeliveryOrderViewController& screen, long tag)
    {
        return text(std::dynamic_pointer_cast<UILabel>(screen.view()->viewWithTag(tag)));
    }
    // A view counts as collapsed only when hidden and zero high, and as shown only when visible
    // and taller than zero; a hidden view that keeps its height is neither.
    static bool collapsed(const std::shared_ptr<UIView>& view)
    {
        return view && view->isHidden() && view->frame().size.height == 0;
    }
    static bool shown(const std::shared_ptr<UIView>& view) { return view && !view->isHidden() && view->frame().size.height > 0; }
    // Which panel of the bar shows: "ship", "pickup" or "none".
    static std::string barOffer(DeliveryOrderViewController& screen)
    {
        // A collapsed bar is "none", and a bar hidden but still high is "hidden". Otherwise the
        // two panels decide, and "both" means both visible or both hidden.
        if (collapsed(screen.buttomView()))
            return "none";
        if (!screen.buttomView() || screen.buttomView()->isHidden())
            return "hidden";
        if (!screen.addDeliverInfoView()->isHidden() && screen.pickUpView()->isHidden())
            return "ship";
        if (screen.addDeliverInfoView()->isHidden() && !screen.pickUpView()->isHidden())
            return "pickup";
        return "both";
    }

    // The next detail reply: this body in a good envelope.
    void nextDetail(const json& body)
    {
        auto fault = MerchantService::Fault::replyWith(MerchantService::envelope("getOrderDetailByIdForMerchant", 200, "", body));
        // times = 1 limits the reply to the next detail request.
        fault.times = 1;
        service.setFault(kDetailPath, fault);
    }
    json lastBody(const char* path)
    {
        auto request = service.lastRequest(path);
        // An empty json when no request was made, so an expected body fails to match.
        return request ? (*request)["body"] : json();
    }

    std::optional<ScopedStoryboard> mainPage;
};

TEST_F(OrderDetailScenario, AnExpressOrderOpenedByItsIdAloneShowsEveryRowOfTheFullReply)
{
    auto screen = openDelivery(kExpressFull);
    ASSERT_TRUE(screen);
    // The request body carries only the order id.
    EXPECT_EQ(lastBody(kDetailPath), (json { { "orderId", kExpressFull } }));
    EXPECT_EQ(screen->title(), "订单详情");
    EXPECT_EQ(tagged(*screen, 1000), "待发货");
    EXPECT_EQ(tagged(*screen, 1001), "收货人：孙丽");
    EXPECT_EQ(tagged(*screen, 1002), "13931570217");
    EXPECT_EQ(tagged(*screen, 1003), "广东省广州市天河区 林和西路 9 号 耀中广场 2101 510610");
    EXPECT_TRUE(collapsed(screen->deleverInfoView())) << "not shipped yet";
    EXPECT_EQ(tagged(*screen, 1005), "原单金额：282.00");
    EXPECT_EQ(tagged(*screen, 1006), "折后金额：257.50");
    EXPECT_EQ(tagged(*screen, 1007), "快递邮费：12.50");
    EXPECT_TRUE(shown(screen->buyerMessageView()));
    EXPECT_EQ(tagged(*screen, 1008), "买家留言：工作日送货");
    EXPECT_TRUE(collapsed(screen->salerMessageView()));
    EXPECT_EQ(tagged(*screen, 1010), "增值税发票");
    EXPECT_EQ(tagged(*screen, 1011), "发票抬头：广州悦动文化传播有限公司");
    EXPECT_EQ(tagged(*screen, 1012), "发票内容：食品");
    EXPECT_EQ(tagged(*screen, 1013),
        "下单时间：2015-06-12 14:12:30\n付款时间：2015-06-12 14:21:30\n订单编号：1506010001506\n下单人：孙丽\t13931570217")
        << "the payment time is that of the last payment";
    EXPECT_EQ(barOffer(*screen), "ship");

    // Prefix and value colours, and the larger font of the receiver's line.
    auto receiver = std::dynamic_pointer_cast<UILabel>(screen->view()->viewWithTag(1001))->attributedText();
    // "收货人：" is four characters, so index 0 falls in the grey prefix and index 4 on the first
    // character of the name.
    EXPECT_EQ(std::get<UIColor>(*receiver.attribute(NSForegroundColorAttributeName, 0)), UIColor::rgb(149, 149, 149));
    EXPECT_EQ(std::get<UIColor>(*receiver.attribute(NSForegroundColorAttributeName, 4)), UIColor::rgb(56, 56, 56));
    EXPECT_EQ(std::get<UIFont>(*receiver.attribute(NSFontAttributeName, 4)).pointSize, 16);

    // Products: two rows of 100 under a 30-point header, so the table never scrolls.
    EXPECT_EQ(screen->tableViewHeight()->constant(), 230);
    auto cell = std::dynamic_pointer_cast<OrderDetailProductTableViewCell>(screen->productTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(text(cell->productName()), "全脂牛奶 1L×12");
    EXPECT_EQ(text(cell->productDesc()), "整箱装");
    EXPECT_EQ(text(cell->productPrice()), "66.00");
    EXPECT_EQ(text(cell->productCount()), "X2");
    run("expect 商品信息");

    // A person reads the foot of the order by scrolling.
    run("absent 订单编号：1506010001506");
    run("scroll end"); // the screen scrolls, not its product table
    run("expect 订单编号：1506010001506");
    run("expect 发票内容：食品");
}

TEST_F(OrderDetailScenario, AProductRowShowsItsPlaceholderPictureUntilItsOwnPictureComes)
{
    // Two products, one with a picture the service serves and one whose picture address serves
    // nothing.
    nextDetail({ { "order", { { "orderId", kExpressFull }, { "orderType", 1 }, { "postType", 1 } } },
        { "orderProducts", {
                               { { "productName", "有图的" }, { "httpImageUrl", service.baseUrl() + "images/product-rice.png" } },
                               { { "productName", "图不见了" }, { "httpImageUrl", service.baseUrl() + "images/no-such-picture.png" } },
                           } } });
    auto screen = openDelivery(kExpressFull);
    ASSERT_TRUE(screen);
    // Null when the row has no cell or no image view, so the ASSERTs catch it.
    auto image = [&](long row) {
        auto cell = std::dynamic_pointer_cast<OrderDetailProductTableViewCell>(screen->productTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        return cell && cell->pruductImage() ? cell->pruductImage()->image() : nullptr;
    };
    ASSERT_TRUE(image(1));
    EXPECT_EQ(image(1)->name(), "DefaultImage-M") << "a picture that never comes leaves the placeholder";
    EXPECT_EQ(image(1)->size().width, 80);
    ASSERT_TRUE(image(0));
    EXPECT_NE(image(0)->name(), "DefaultImage-M") << "the product's own picture replaces it";
    run("expect [DefaultImage-M]");
}

TEST_F(OrderDetailScenario, ASparseExpressReplyFillsWhatItHasAndCollapsesTheRest)
{
    auto screen = openDelivery(kExpressSparse);
    ASSERT_TRUE(screen);
    EXPECT_EQ(tagged(*screen, 1001), "收货人：何静");
    // The trailing space is where the full reply's postcode follows.
    EXPECT_EQ(tagged(*screen, 1003), "广东省广州市白云区 机场路 1718 号 ");
    EXPECT_EQ(tagged(*screen, 1007), "快递邮费：0.00");
    EXPECT_TRUE(collapsed(screen->deleverInfoView()));
    EXPECT_TRUE(collapsed(screen->buyerMessageView()));
    EXPECT_TRUE(collapsed(screen->salerMessageView()));
    EXPECT_EQ(tagged(*screen, 1010), "无");
    // The invoice title and content rows share a container that collapses along with them when
    // there is no invoice.
    auto invoiceRows = screen->view()->viewWithTag(1011)->superview();
    EXPECT_TRUE(collapsed(invoiceRows));
    // 30 for the header plus one product row of 100.
    EXPECT_EQ(screen->tableViewHeight()->constant(), 130);
    EXPECT_EQ(tagged(*screen, 1013), "下单时间：2015-06-12 21:12:30\n付款时间：2015-06-12 21:13:05\n订单编号：1506010001543\n下单人：何静\t13931527768");
    EXPECT_EQ(barOffer(*screen), "ship");
}

TEST_F(OrderDetailScenario, TheBarOffersTheActionOnlyForItsStatusAndRight)
{
    struct Case {
        const char* user;
        const char* screen;
        long long orderId;
        // A delivery case names a bar panel; a recharge case names "bar" for the 49-point charge
        // bar or "none" for a hidden, zero-high one.
        const char* offer; // the delivery bar's panel, or for a recharge "bar" / "none"
    };
    const Case cases[] = {
        { "demo", kDeliveryScreen, kExpressFull, "ship" },
        { "clerk", kDeliveryScreen, kExpressFull, "none" },
        { "boss", kDeliveryScreen, kExpressFull, "ship" },
        { "demo", kDeliveryScreen, kExpressShipped, "none" },
        { "demo", kDeliveryScreen, kPickupWaiting, "pickup" },
        { "clerk", kDeliveryScreen, kPickupWaiting, "pickup" },
        { "boss", kDeliveryScreen, kPickupWaiting, "none" },
        { "demo", kDeliveryScreen, kPickupDone, "none" },
        { "demo", kRechargeScreen, kRechargeWaiting, "bar" },
        { "boss", kRechargeScreen, kRechargeWaiting, "bar" },
        { "clerk", kRechargeScreen, kRechargeWaiting, "none" },
        { "demo", kRechargeScreen, kRechargeDone, "none" },
    };
    // SetUp signed in as demo, so switching happens only when a case names another operator.
    std::string signedIn = "demo";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.screen + " " + std::to_string(c.orderId));
        if (signedIn != c.user) {
            signInAs(c.user);
            signedIn = c.user;
        }
        if (std::string(c.screen) == kDeliveryScreen) {
            auto screen = openDelivery(c.orderId);
            ASSERT_TRUE(screen);
            EXPECT_EQ(barOffer(*screen), c.offer);
        } else {
            auto screen = open<TransChargeViewController>(c.screen, c.orderId);
            ASSERT_TRUE(screen);
            auto bar = screen->chargeView();
            EXPECT_EQ(bar->frame().size.height, std::string(c.offer) == "bar" ? 49 : 0);
            EXPECT_EQ(bar->isHidden(), std::string(c.offer) != "bar");
        }
        // Each screen is popped before the next case opens its own.
        run("back");
    }
}

TEST_F(OrderDetailScenario, AfterShippingTheScreenReloadsAndShowsTheRowsItHadCollapsed)
{
    auto detail = openDelivery(kExpressFull);
    ASSERT_TRUE(collapsed(detail->deleverInfoView()));
    ASSERT_TRUE(collapsed(detail->salerMessageView()));

    // The bar's ship button pushes the ship screen with the same item.
    run("tap toDeliver");
    auto ship = std::dynamic_pointer_cast<DeliverViewController>(top());
    ASSERT_TRUE(ship) << "the bar leads to the ship screen";
    ASSERT_TRUE(ship->itemModel());
    EXPECT_EQ(ship->itemModel(), detail->itemModel()) << "the order is handed on";

    // A courier is chosen from a list and the code and seller's message are typed before sending.
    run("tap chooseCompanyButtton");
    run("settle");
    run("row 顺丰速运");
    run("settle");
    run("type deleverCode SF1234567890");
    run("type salerMessage 已加急");
    const int loadsBefore = service.requestCount(kDetailPath);
    run("tap sendProduct");
    run("settle");
    ASSERT_EQ(top(), detail) << "the ship screen pops back";
    // Reappearing after the ship screen pops costs exactly one more detail request.
    EXPECT_EQ(service.requestCount(kDetailPath), loadsBefore + 1) << "the detail reloads as it reappears";

    EXPECT_EQ(tagged(*detail, 1000), "待收货");
    EXPECT_TRUE(shown(detail->deleverInfoView()));
    // The logistics line is the typed code followed by the courier in parentheses.
    EXPECT_EQ(tagged(*detail, 1004), "物流信息：SF1234567890(顺丰速运)");
    EXPECT_TRUE(shown(detail->salerMessageView()));
    EXPECT_EQ(tagged(*detail, 1009), "卖家留言：已加急");
    EXPECT_EQ(barOffer(*detail), "none");
    EXPECT_NE(tagged(*detail, 1013).find("\n发货时间："), std::string::npos);
    run("expect 物流信息：SF1234567890(顺丰速运)");

    // And a reply that no longer calls for them collapses them again.
    json body = { { "order", { { "orderId", kExpressFull }, { "orderType", 1 }, { "postType", 1 }, { "orderStatus", 5 } } } };
    nextDetail(body);
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_TRUE(collapsed(detail->deleverInfoView()));
    EXPECT_TRUE(collapsed(detail->salerMessageView()));
    EXPECT_EQ(barOffer(*detail), "ship");
}

TEST_F(OrderDetailScenario, TheInformationBlockLeavesOutMissingLinesAndShowsTheNumberInFull)
{
    const json payments = json::array({ { { "paymentTime", "2015-06-01 10:00:00" } }, { { "paymentTime", "2015-06-01 11:00:00" } },
        { { "paymentTime", "2015-06-01 12:00:00" } } });
    // 4294967296 × 1000 + 7 = 4294967296007, which the block must show in full.
    const long long bigId = 4294967296LL * 1000 + 7; // beyond 32 bits
    struct Case {
        const char* name;
        const char* screen;
        json body;
        std::string block;
    };
    // An empty order time drops its line, the last of several payments gives the payment time, and
    // a pickup order has no confirmation line. Quick-pay has no payment line, and a recharge shows
    // only the lines its record supports.
    const Case cases[] = {
        { "express, empty order time, three payments, a large id", kDeliveryScreen,
            { { "order", { { "orderId", bigId }, { "orderType", 1 }, { "postType", 1 }, { "orderStatus", 5 }, { "orderTime", "" },
                             { "userFullName", "甲" }, { "userPhoneNo", "139" } } },
                { "payments", payments } },
            "付款时间：2015-06-01 12:00:00\n订单编号：4294967296007\n下单人：甲\t139" },
        { "express received: the confirmation time before the number", kDeliveryScreen,
            { { "order", { { "orderId", 1 }, { "orderType", 1 }, { "postType", 1 }, { "orderStatus", 8 }, { "receivStatus", 2 },
                             { "deliverDate", "2015-06-02 09:00:00" }, { "userFullName", "乙" }, { "userPhoneNo", "138" } } },
                { "orderPost", { { "handleTime", "2015-06-05 09:00:00" } } } },
            "发货时间：2015-06-02 09:00:00\n确认收货时间：2015-06-05 09:00:00\n订单编号：1\n下单人：乙\t138" },
        { "pickup received: no confirmation line", kDeliveryScreen,
            { { "order", { { "orderId", 2 }, { "orderType", 1 }, { "postType", 2 }, { "orderStatus", 8 }, { "receivStatus", 2 } } },
                { "orderPost", { { "handleTime", "2015-06-05 09:00:00" } } } },
            "订单编号：2\n下单人：\t" },
        { "quick-pay: no payment line, empty order time", kQuickPayScreen,
            { { "order", { { "orderId", 3 }, { "orderType", 2 }, { "orderTime", "" }, { "userFullName", "丙" }, { "userPhoneNo", "137" } } },
                { "payments", payments } },
            "订单编号：3\n下单人：丙\t137" },
        { "recharge of another type, awaiting, with a handle time: ends on the number", kRechargeScreen,
            { { "order", { { "orderId", bigId }, { "orderType", 5 }, { "orderStatus", 7 }, { "orderTime", "2015-06-09 09:12:30" },
                             { "handleTime", "2015-06-09 10:00:00" } } },
                { "rechargeInfo", { { "rechargeType", 3 } } } },
            "申请时间：2015-06-09 09:12:30\n订单编号：4294967296007" },
        { "recharge without a record or an order time", kRechargeScreen,
            { { "order", { { "orderId", 4 }, { "orderType", 5 }, { "orderStatus", 8 } } } }, "订单编号：4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextDetail(c.body);
        // Every case opens with id 1; the queued reply decides what is shown.
        auto screen = open<QvOrderDetailViewController>(c.screen, 1);
        ASSERT_TRUE(screen);
        std::shared_ptr<UILabel> block;
        // The information block is a tagged label on the delivery screen and its own outlet on the
        // other two screens.
        if (auto delivery = std::dynamic_pointer_cast<DeliveryOrderViewController>(screen))
            block = std::dynamic_pointer_cast<UILabel>(delivery->view()->viewWithTag(1013));
        else if (auto quickPay = std::dynamic_pointer_cast<QuickPayOrderViewController>(screen))
            block = quickPay->orderStatusLable();
        else if (auto recharge = std::dynamic_pointer_cast<TransChargeViewController>(screen))
            block = recharge->orderIndo();
        EXPECT_EQ(text(block), c.block);
        ASSERT_TRUE(block);
        const auto attributed = block->attributedText();
        auto style = attributed.attribute(NSParagraphStyleAttributeName, 0);
        ASSERT_TRUE(style);
        // The block is laid out with 8 points between lines.
        EXPECT_EQ(std::get<NSParagraphStyle>(*style).lineSpacing, 8);
        run("back");
    }
}

TEST_F(OrderDetailScenario, APickupOrderShowsItsPointAndDateAndFoldsThePostage)
{
    auto screen = openDelivery(kPickupWaiting);
    EXPECT_EQ(tagged(*screen, 1001), "预计提货时间：2015-06-08");
    // A pickup order hides the phone label.
    EXPECT_TRUE(screen->view()->viewWithTag(1002)->isHidden());
    EXPECT_EQ(tagged(*screen, 1003), "自提点：悦享生活超市（天河店）自提点");
    auto postage = screen->view()->viewWithTag(1007);
    auto discounted = screen->view()->viewWithTag(1006);
    EXPECT_TRUE(collapsed(postage));
    // The discounted-amount row's bottom edge is where the collapsed postage row starts.
    EXPECT_EQ(postage->frame().origin.y, discounted->frame().origin.y + discounted->frame().size.height) << "no gap";
    run("back");

    screen = openDelivery(kPickupDone);
    EXPECT_EQ(tagged(*screen, 1001), "提货时间：2015-06-09");
}

TEST_F(OrderDetailScenario, APickupCodeIsSentAsTypedAndOnlyWhenThereIsOne)
{
    auto screen = openDelivery(kPickupWaiting);
    // With an empty code the tap sends nothing and shows no toast.
    run("tap pickUpClick");
    run("settle");
    EXPECT_EQ(service.requestCount(kPickupPath), 0) << "an empty code sends nothing";
    EXPECT_FALSE(visibleToastText());

    // The code is sent as typed, space included.
    run("type pickUpCodeTextFiled 48 2913");
    run("tap pickUpClick");
    // The keyboard is dismissed as soon as the tap lands, before the reply.
    EXPECT_FALSE(screen->pickUpCodeTextFiled()->isFirstResponder()) << "the keyboard goes first";
    run("settle");
    EXPECT_EQ(lastBody(kPickupPath), (json { { "orderId", kPickupWaiting }, { "pickUpCode", "48 2913" } }));
    // The refusal text comes from the reply.
    EXPECT_EQ(visibleToastText(), "提货码错误") << "the central error hook tells";
    run("expect [pickUpCodeTextFiled: 48 2913]");

    run("clear pickUpCodeTextFiled");
    run("type pickUpCodeTextFiled 482913");
    const int loads = service.requestCount(kDetailPath);
    run("tap pickUpClick");
    run("settle");
    EXPECT_EQ(visibleToastText(), "提货成功");
    // A successful pickup shows its toast without loading the detail again.
    EXPECT_EQ(service.requestCount(kDetailPath), loads) << "no reload of its own";
    EXPECT_EQ(barOffer(*screen), "pickup") << "the bar keeps its state until the next load";

    // Only the next load, here from "order", turns the screen to its finished state.
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_EQ(tagged(*screen, 1000), "已完成");
    EXPECT_EQ(barOffer(*screen), "none");
    EXPECT_EQ(screen->pickUpCodeTextFiled()->text(), "482913") << "the typed code stays across loads";
}

TEST_F(OrderDetailScenario, TheBarRidesAboveTheKeyboardAndATapPutsTheKeyboardAway)
{
    auto screen = openDelivery(kPickupWaiting);
    auto bar = screen->buttomView();
    // The bar's resting bottom edge, against which the keyboard's push is measured.
    const CGFloat restingBottom = bar->frame().origin.y + bar->frame().size.height;

    run("tap pickUpCodeTextFiled");
    run("keyboard show 260");
    // The bar's bottom edge rises by exactly the keyboard height, 260 here.
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, restingBottom - 260);
    auto animation = bar->layer().animationForKey("position");
    ASSERT_TRUE(animation) << "the bar moves in an animation";
    EXPECT_EQ(animation->duration, 0.5);
    run("expect [pickUpCodeTextFiled: (请输入提货码)]");

    // A tap on the order status text outside the field dismisses the keyboard.
    run("tap 订单状态");
    EXPECT_FALSE(screen->pickUpCodeTextFiled()->isFirstResponder());
    // 0.6 seconds covers the 0.5-second bar animation.
    RunLoop::main().advance(0.6);
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, restingBottom);

    run("tap pickUpCodeTextFiled");
    run("keyboard show 216");
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, restingBottom - 216);
    run("keyboard hide");
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, restingBottom);

    // A covered screen no longer follows the keyboard.
    run("back");
    run("keyboard show 216");
    EXPECT_EQ(bar->frame().origin.y + bar->frame().size.height, restingBottom);
}

TEST_F(OrderDetailScenario, AnOrderNotificationReloadsAVisibleScreenAndNotACoveredOne)
{
    auto detail = openDelivery(kExpressFull);
    const int first = service.requestCount(kDetailPath);
    // A notification carrying pushContent still reloads a visible screen.
    NSNotificationCenter::defaultCenter().postNotificationName("order", nullptr, { { "pushContent", std::string("x") } });
    run("settle");
    EXPECT_EQ(service.requestCount(kDetailPath), first + 1);

    run("tap toDeliver");
    run("settle");
    ASSERT_NE(top(), detail);
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_EQ(service.requestCount(kDetailPath), first + 1) << "covered: no reload";

    run("back");
    run("settle");
    // The return reloads once, and the notification heard while covered adds no request.
    EXPECT_EQ(service.requestCount(kDetailPath), first + 2) << "the return reloads once";
}

TEST_F(OrderDetailScenario, AFailedLoadKeepsWhatTheScreenShowed)
{
    auto screen = openDelivery(kExpressFull);
    // Without times, the refusal stays on this path for the rest of the test.
    service.setFault(kDetailPath, MerchantService::Fault::headStatus(301, "订单不存在"));
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_EQ(visibleToastText(), "订单不存在");
    // The screen keeps the receiver and the ship offer of its earlier load.
    EXPECT_EQ(tagged(*screen, 1001), "收货人：孙丽");
    EXPECT_EQ(barOffer(*screen), "ship");
}

TEST_F(OrderDetailScenario, ARechargeIsProcessedAndTheScreenReloadsIntoItsFinishedState)
{
    // Until a load has shown the order's state, nothing is offered.
    auto refused = MerchantService::Fault::headStatus(301, "订单不存在");
    refused.times = 1;
    // Only the first load is refused, so the charge bar starts hidden and the "order"
    // notification's reload then succeeds.
    service.setFault(kDetailPath, refused);
    auto screen = open<TransChargeViewController>(kRechargeScreen, kRechargeWaiting);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->chargeView()->isHidden());
    run("absent 确认充值");
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_EQ(screen->chargeView()->frame().size.height, 49);
    run("expect (确认充值)");

    EXPECT_EQ(text(screen->statusLable()), "待充值");
    EXPECT_EQ(text(screen->merchantName()), "悦享生活超市");
    EXPECT_EQ(text(screen->originePrice()), "充值金额：50.00");
    EXPECT_EQ(text(screen->discontPrice()), "实付金额：49.00");
    EXPECT_EQ(text(screen->cardType()), "卡类型：悦享金卡");
    EXPECT_EQ(text(screen->cardNo()), "充值卡号：8800120001");
    EXPECT_EQ(text(screen->holderName()), "持卡人：张伟");
    // The transaction-type label keeps its own text through a fill.
    EXPECT_EQ(text(screen->transType()), "充值信息") << "never written by a fill";
    EXPECT_EQ(text(screen->orderIndo()), "交易类型：会员卡充值\n申请时间：2015-06-09 09:12:30\n订单编号：1506010001099");

    // Refused: the bar stays for another try.
    service.setFault(kRechargePath, MerchantService::Fault::headStatus(301, "充值失败"));
    run("tap operationOrderClick");
    run("settle");
    EXPECT_EQ(visibleToastText(), "充值失败");
    EXPECT_FALSE(screen->chargeView()->isHidden());
    service.clearFaults();

    run("tap operationOrderClick");
    run("settle");
    // The confirm posts the order id and an empty merchant message.
    EXPECT_EQ(lastBody(kRechargePath), (json { { "orderId", kRechargeWaiting }, { "merchantMessage", "" } }));
    run("waitfor 已完成");
    EXPECT_EQ(visibleToastText(), "操作成功");
    EXPECT_EQ(text(screen->statusLable()), "已完成");
    EXPECT_TRUE(screen->chargeView()->isHidden());
    EXPECT_EQ(screen->chargeView()->frame().size.height, 0);
    const std::string block = text(screen->orderIndo());
    EXPECT_NE(block.find("\n完成时间："), std::string::npos) << block;
    // The block still ends on the order number after the completion line is added.
    EXPECT_EQ(block.substr(block.size() - std::string("订单编号：1506010001099").size()), "订单编号：1506010001099");
    run("absent 确认充值");
}

TEST_F(OrderDetailScenario, AQuickPayOrderShowsItsStoreAndAmountsUnderTheirOwnPrefixes)
{
    struct Case {
        long long orderId;
        const char* after;
        const char* before;
        const char* block;
    };
    const Case cases[] = {
        { kQuickPayFull, "折后金额：83.60", "原单金额：88.00", "下单时间：2015-06-08 12:12:30\n订单编号：1506010000988\n下单人：张伟\t13831605982" },
        { kQuickPaySparse, "折后金额：18.90", "原单金额：19.90", "下单时间：2015-06-08 05:12:30\n订单编号：1506010000951\n下单人：唐亮\t13931598063" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderId);
        auto screen = open<QuickPayOrderViewController>(kQuickPayScreen, c.orderId);
        ASSERT_TRUE(screen);
        EXPECT_EQ(text(screen->statusLable()), "已完成");
        EXPECT_EQ(text(screen->merchantName()), "悦享生活超市（天河店）");
        EXPECT_EQ(text(screen->originPrice()), c.after);
        EXPECT_EQ(text(screen->discontPriceLable()), c.before);
        EXPECT_EQ(text(screen->orderStatusLable()), c.block) << "no payment time, though the reply lists payments";
        run("back");
    }

    // A reply without a store leaves the store's name empty.
    nextDetail({ { "order", { { "orderId", 9 }, { "orderType", 2 } } } });
    auto screen = open<QuickPayOrderViewController>(kQuickPayScreen, 9);
    EXPECT_EQ(text(screen->merchantName()), "");
    EXPECT_EQ(text(screen->originPrice()), "折后金额：0.00");
}

TEST_F(OrderDetailScenario, APushOpenedWhileSignedInOpensTheOrdersDetailAndItLoads)
{
    struct Case {
        int payloadType;
        json payloadOrderId;
        long long orderId;
        const char* screen;
        const char* shows;
    };
    // The payload order id comes as a string, a whole double, a double with .5 cut to the whole
    // id, or an integer, and orderType picks the screen.
    const Case cases[] = {
        { 1, std::to_string(kPickupWaiting), kPickupWaiting, kDeliveryScreen, "自提点：悦享生活超市（天河店）自提点" },
        { 2, std::to_string(kQuickPaySparse), kQuickPaySparse, kQuickPayScreen, "原单金额：19.90" },
        { 5, std::to_string(kRechargeWaiting), kRechargeWaiting, kRechargeScreen, "持卡人：张伟" },
        // A number keeps its value: a whole one written with a point, and a fraction cut toward zero.
        { 1, static_cast<double>(kPickupWaiting), kPickupWaiting, kDeliveryScreen, "自提点：悦享生活超市（天河店）自提点" },
        { 5, kRechargeWaiting + 0.5, kRechargeWaiting, kRechargeScreen, "持卡人：张伟" },
        { 2, kQuickPaySparse, kQuickPaySparse, kQuickPayScreen, "原单金额：19.90" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payloadOrderId.dump());
        json payload = { { "aps", { { "alert", "您有新的订单" } } }, { "pushType", "1" }, { "orderId", c.payloadOrderId },
            { "orderType", c.payloadType } };
        // A push opened while the app is inactive routes to the detail screen for its order type.
        run("push inactive " + payload.dump());
        run("settle");
        ASSERT_TRUE(top());
        // The top screen's class name equals the storyboard identifier of the expected screen.
        EXPECT_EQ(top()->className(), c.screen);
        EXPECT_EQ(lastBody(kDetailPath), (json { { "orderId", c.orderId } }));
        run(std::string("expect ") + c.shows);
        run("back");
    }
}

TEST_F(OrderDetailScenario, AnItemWithoutAnOrderIdAsksForNothing)
{
    auto screen = open(kDeliveryScreen, std::nullopt);
    ASSERT_TRUE(screen);
    // An item without an order id posts no detail request and shows an error toast instead.
    EXPECT_EQ(service.requestCount(kDetailPath), 0);
    EXPECT_EQ(visibleToastText(), "订单信息有误");
}

} // namespace
} // namespace scenario
