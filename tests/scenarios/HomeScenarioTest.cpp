#include "AppScenario.h"
#include "HangGuard.h"
#include "StandInOrderList.h"
#include "StandInScreens.h"

#include "Home/QvHomePageBtnItem.h"
#include "Home/QvHomePageButtonCell.h"
#include "Home/QvHomePageMerchant.h"
#include "Home/QvHomePageSearchViewController.h"
#include "Home/QvHomePageSectionItem.h"
#include "Home/QvHomePageViewController.h"
#include "Models/QvModelSignin.h"
#include "QvKit/QvHud.h"

#include "foundation/NSNotificationCenter.h"
#include "services/banner/StatusBarBanner.h"
#include "foundation/RunLoop.h"
#include "services/model/JsonAdapter.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UICollectionView.h"
#include "ui/UIEventDelivery.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIStoryboard.h"

namespace scenario {
namespace {

// Path of the counts request; the tests count requests to it, read the last body sent and install
// replies on it.
constexpr const char* kCountsPath = "merchant-service/interface/system/getMainPageInfoForMerchant.do";

using json = nlohmann::json;

// demo signed in: the home page above the sign-in screen, the order list a stand-in that keeps
// what it is handed.
class HomeScenario : public AppScenario {
protected:
    void beforeLaunch() override { orderList.emplace("Order", defineStandInOrderListStoryboard); }
    void SetUp() override
    {
        AppScenario::SetUp();
        // Signing in pushes the home page above the sign-in screen; settling lets its first counts
        // request finish, which the first tests count as exactly one.
        signIn("demo", "demo123");
        run("settle");
    }

    // Each of these returns null when the top screen is not of that type, which is how tests tell
    // which screen is showing.
    std::shared_ptr<UIViewController> top() const { return rootNavigation()->topViewController(); }
    std::shared_ptr<QvHomePageViewController> home() const { return std::dynamic_pointer_cast<QvHomePageViewController>(top()); }
    std::shared_ptr<StandInOrderList> list() const { return std::dynamic_pointer_cast<StandInOrderList>(top()); }

    // A new home page for a sign-in whose body is `body` (the token stays the demo's), pushed as
    // the sign-in screen pushes it.
    std::shared_ptr<QvHomePageViewController> homeFor(json body)
    {
        // The token is overwritten with the current head token, so the replaced sign-in model
        // keeps the demo's request head whatever the body held.
        body["token"] = headToken();
        // Wraps the body in an envelope with head status 200 before JsonAdapter turns it into the
        // sign-in model the delegate hands out.
        auto signin = JsonAdapter::modelOfClass<QvModelSignin>(json { { "head", { { "status", 200 } } }, { "body", body } });
        delegate->setModelSignin(signin);
        // Popping to the sign-in screen first puts the new home page directly above it, as after a
        // real sign-in, and removes the previous home page.
        rootNavigation()->popToRootViewControllerAnimated(false);
        // A fresh instance is needed because a home page builds its sections from the sign-in
        // model it finds when it loads.
        auto screen = UIStoryboard::storyboardWithName("MainPage")->instantiateViewControllerWithIdentifier("QvHomePageViewController");
        rootNavigation()->pushViewController(screen, false);
        run("settle");
        // Null if the storyboard's screen is not a QvHomePageViewController.
        return std::dynamic_pointer_cast<QvHomePageViewController>(screen);
    }

    // Captions by section, blanks as "".
    static std::vector<std::vector<std::string>> captions(const QvHomePageViewController& screen)
    {
        std::vector<std::vector<std::string>> sections;
        // Each section becomes its title followed by its item names, with a nameless filler as "":
        // for example the "only 2" case gives {"待处理订单", "待自提订单", "", ""}.
        for (auto& section : screen.sectionItems()) {
            std::vector<std::string> names { section->title() };
            for (auto& item : section->items())
                names.push_back(item->name().value_or(""));
            sections.push_back(names);
        }
        return sections;
    }

    std::shared_ptr<QvHomePageButtonCell> cellNamed(const std::string& name)
    {
        // Only visible cells are searched, so a category below the fold needs a "scroll end"
        // first; null when no button cell carries the name.
        for (auto& cell : home()->ibCollection()->visibleCells()) {
            auto button = std::dynamic_pointer_cast<QvHomePageButtonCell>(cell);
            if (button && button->ibName()->text() == name)
                return button;
        }
        return nullptr;
    }
    // The badge as the cell shows it: nothing when the panel is hidden.
    std::string badge(const std::string& name)
    {
        auto cell = cellNamed(name);
        // "(no cell)" keeps a missing cell apart from a hidden badge, which reads as "".
        if (!cell)
            return "(no cell)";
        return cell->ibNumberPanel()->isHidden() ? "" : cell->ibNumber()->text();
    }
    void nextCounts(json body)
    {
        auto fault = MerchantService::Fault::replyWith(MerchantService::envelope("getMainPageInfoForMerchant", 200, "", body));
        // times = 1 limits this reply to the next counts request only.
        fault.times = 1;
        service.setFault(kCountsPath, fault);
    }
    // Item 0 of section 0 is the merchant header; the category sections come after it.
    std::shared_ptr<UIView> merchantCell() { return home()->ibCollection()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)); }

    std::optional<ScopedStoryboard> orderList;
};

TEST_F(HomeScenario, DemoSeesItsNamesBothSectionsAndTheCountsOfOneImmediateRequest)
{
    // Two controllers: the sign-in screen below and the home page on top.
    ASSERT_TRUE(home());
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u);
    EXPECT_TRUE(rootNavigation()->isNavigationBarHidden());
    EXPECT_TRUE(home()->navigationItem()->hidesBackButton());
    EXPECT_EQ(service.requestCount(kCountsPath), 1) << "viewDidLoad and viewWillAppear both begin a refresh";
    // The request carries the demo sign-in's seven menu ids as they are.
    EXPECT_EQ(service.lastRequest(kCountsPath).value()["body"], (json { { "menuList", { 1, 2, 3, 4, 5, 6, 7 } } }));
    EXPECT_FALSE(refreshHeader(*home()->ibCollection())->isRefreshing());

    auto header = std::dynamic_pointer_cast<QvHomePageMerchant>(merchantCell());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->ibName()->text(), "王晓明");
    EXPECT_EQ(header->ibPosition()->text(), "店长");
    EXPECT_EQ(header->ibMerchantName()->text(), "悦享生活超市（天河店）");
    EXPECT_EQ(home()->ibCollection()->contentOffset().y, 0) << "the content is back at the top once the counts arrived";
    // Each caption and two badge texts must appear on the rendered screen.
    for (auto text : { "待处理订单", "全部订单", "待发货订单", "14", "待自提订单", "待充值订单", "快递订单", "19" })
        run(std::string("expect ") + text);
    EXPECT_EQ(badge("待发货订单"), "14");
    EXPECT_EQ(badge("待自提订单"), "3");
    EXPECT_EQ(badge("待充值订单"), "3");
}

TEST_F(HomeScenario, TheCountsRequestIsPostedAtOnceWithoutTheLoadingIndicator)
{
    int before = service.requestCount(kCountsPath);
    auto again = UIStoryboard::storyboardWithName("MainPage")->instantiateViewControllerWithIdentifier("QvHomePageViewController");
    rootNavigation()->pushViewController(again, false);
    // The clock is read before pending work runs; an unchanged clock once the request arrives
    // shows the post waited on no timer, and no loading indicator was up.
    const double clock = RunLoop::main().now();
    RunLoop::main().runPending();
    EXPECT_EQ(QvHud::loadingHud(), nullptr);
    EXPECT_TRUE(service.waitForRequests(kCountsPath, before + 1, kHangGuardSeconds));
    EXPECT_EQ(RunLoop::main().now(), clock) << "the post does not wait for the clock";
    run("settle");
}

TEST_F(HomeScenario, TheMenuIdsChooseTheCategoriesAndTheBlankFillers)
{
    // sections holds the expected captions; sent is the menuList expected in the counts request,
    // which echoes the sign-in's list and is an empty array when the sign-in has none.
    struct Case {
        const char* name;
        std::optional<json> menuList;
        std::vector<std::vector<std::string>> sections;
        json sent;
    };
    const std::vector<std::string> pendingAll { "待处理订单", "待发货订单", "待自提订单", "待充值订单" };
    // Items fill rows of three with blank fillers: "only 2" gives one item and two blanks, and
    // section B of "all seven" gives four items and two blanks. Unknown ids, an empty list or no
    // list give no category section. Repeats, order, 2.0, 0 and -1 still give only the pending
    // section in its usual order.
    const Case cases[] = {
        { "all seven", json { 1, 2, 3, 4, 5, 6, 7 }, { pendingAll, { "全部订单", "快递订单", "自提订单", "转充订单", "闪付订单", "", "" } },
            json { 1, 2, 3, 4, 5, 6, 7 } },
        { "only 2", json { 2 }, { { "待处理订单", "待自提订单", "", "" } }, json { 2 } },
        { "only section B", json { 4, 5, 6 }, { { "全部订单", "快递订单", "自提订单", "转充订单" } }, json { 4, 5, 6 } },
        { "empty", json::array(), {}, json::array() },
        { "unknown ids", json { 8, 9 }, {}, json { 8, 9 } },
        { "no list at all", std::nullopt, {}, json::array() },
        { "repeats, order and whole floating ids", json { 3, 1, 1, 2.0, 0, -1 }, { pendingAll }, json { 3, 1, 1, 2.0, 0, -1 } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        json body = { { "sysUser", { { "name", "demo" }, { "sysUserId", 1 } } } };
        if (c.menuList)
            body["menuList"] = *c.menuList;
        auto screen = homeFor(body);
        ASSERT_TRUE(screen);
        EXPECT_EQ(captions(*screen), c.sections);
        // The +1 is the merchant header section.
        EXPECT_EQ(screen->ibCollection()->numberOfSections(), static_cast<long>(c.sections.size()) + 1);
        EXPECT_EQ(service.lastRequest(kCountsPath).value()["body"], (json { { "menuList", c.sent } }));
    }
}

TEST_F(HomeScenario, BadgesFollowTheFirstCountOfEachMenuIdAndFailuresKeepThem)
{
    // Ids 1 to 6 feed the six badges checked below; the second count for id 2 and the count for id
    // 9 must leave no mark.
    nextCounts({ { "menuList", json::array({
                                   { { "menuId", 1 }, { "orderCount", 0 } },
                                   { { "menuId", 2 }, { "orderCount", 7 } },
                                   { { "menuId", 2 }, { "orderCount", 50 } },
                                   { { "menuId", 3 }, { "orderCount", 999 } },
                                   { { "menuId", 4 }, { "orderCount", 1000 } },
                                   { { "menuId", 5 }, { "orderCount", 25000 } },
                                   { { "menuId", 6 }, { "orderCount", -3 } },
                                   { { "menuId", 9 }, { "orderCount", 8 } },
                               }) } });
    run("pull");
    run("settle");
    // Counts above 999 show as "999+" (1000 and 25000 here), and a negative count is shown as it
    // came.
    const std::vector<std::pair<std::string, std::string>> shown {
        { "待发货订单", "" }, // 0 hides the badge
        { "待自提订单", "7" }, // the first of two counts
        { "待充值订单", "999" },
        { "快递订单", "999+" },
        { "自提订单", "999+" },
        { "转充订单", "-3" },
    };
    for (auto& [name, text] : shown)
        EXPECT_EQ(badge(name), text) << name;
    // The last category sits below the fold, so the screen is scrolled to bring its cell into
    // view.
    run("scroll end");
    EXPECT_EQ(badge("闪付订单"), "") << "a category missing from the list shows no badge";
    run("scroll top");

    struct Failure {
        const char* name;
        MerchantService::Fault fault;
    };
    const Failure failures[] = {
        { "a refused reply", MerchantService::Fault::headStatus(301, "统计失败") },
        { "an HTTP error", MerchantService::Fault::httpError(503, false) },
    };
    for (auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // A copy, since the table is const and times must be set.
        auto fault = failure.fault;
        fault.times = 1;
        service.setFault(kCountsPath, fault);
        run("pull");
        run("settle");
        // A failed pull still ends the refresh header's spinning.
        EXPECT_FALSE(refreshHeader(*home()->ibCollection())->isRefreshing());
        for (auto& [name, text] : shown)
            EXPECT_EQ(badge(name), text) << name;
        run("wait 4");
    }

    // A successful reply with no menuList at all.
    nextCounts(json::object());
    run("pull");
    run("settle");
    for (auto& [name, text] : shown)
        EXPECT_EQ(badge(name), "") << name << ": a reply without counts zeroes every badge";
}

TEST_F(HomeScenario, EveryReappearanceAndOrderNotificationRefreshesButNotWhileCovered)
{
    ASSERT_EQ(service.requestCount(kCountsPath), 1);
    run("tap 搜索");
    run("settle");
    ASSERT_TRUE(std::dynamic_pointer_cast<QvHomePageSearchViewController>(top()));
    // With the search screen on top, the "order" notification must not start a counts request.
    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    EXPECT_EQ(service.requestCount(kCountsPath), 1) << "a covered home page does not hear \"order\"";

    run("tap 取消");
    run("settle");
    ASSERT_TRUE(home());
    // The return to the home page is its second appearance, and it posts the second request.
    EXPECT_EQ(service.requestCount(kCountsPath), 2) << "coming back refreshes";
    EXPECT_TRUE(rootNavigation()->isNavigationBarHidden());

    NSNotificationCenter::defaultCenter().postNotificationName("order");
    run("settle");
    // Visible again, the home page refreshes on "order".
    EXPECT_EQ(service.requestCount(kCountsPath), 3);
}

TEST_F(HomeScenario, ATapOpensTheListConfiguredForTheCategoryAndBlanksAndTheHeaderOpenNothing)
{
    struct Case {
        const char* name;
        int orderType, pageType, postType;
    };
    const Case cases[] = {
        { "待发货订单", 1, 1, 1 },
        { "待自提订单", 1, 1, 2 },
        { "待充值订单", 4, 1, 0 },
        { "快递订单", 1, 0, 1 },
        { "自提订单", 2, 0, 2 },
        { "转充订单", 4, 0, 0 },
        { "闪付订单", 3, 0, 0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Later categories are below the fold, so every tap is preceded by a scroll to the end.
        run("scroll end");
        run(std::string("tap ") + c.name);
        auto opened = list();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->number("orderType"), NSNumber(c.orderType));
        EXPECT_EQ(opened->number("pageType"), NSNumber(c.pageType));
        EXPECT_EQ(opened->number("postType"), NSNumber(c.postType));
        EXPECT_EQ(opened->text("listTitle"), c.name);
        EXPECT_FALSE(opened->has("keyword"));
        // The clock is moved past the push transition, so the animated push has finished before
        // the unanimated pop.
        RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01);
        rootNavigation()->popViewControllerAnimated(false);
        run("settle");
    }

    auto collection = home()->ibCollection();
    run("scroll end");
    // Item 5 of section 2 is the second blank after the four section B categories.
    auto blank = collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(5, 2));
    ASSERT_TRUE(blank);
    // The tap reaches the blank cell, yet nothing is pushed for it or for the header.
    EXPECT_TRUE(deliverTap(blank));
    run("scroll top");
    EXPECT_TRUE(deliverTap(merchantCell()));
    run("settle");
    EXPECT_EQ(top(), home()) << "nothing was pushed";
}

TEST_F(HomeScenario, TheHeaderShowsTheNamesTheSigninGives)
{
    struct Case {
        const char* name;
        json body;
        std::string shownName, position, merchantName;
    };
    // An empty fullName falls back to the user name, a store's name wins over the merchant's, and
    // a missing roleName or missing store and merchant leave "".
    const Case cases[] = {
        { "empty full name", { { "sysUser", { { "name", "tea" }, { "fullName", "" } } }, { "roleName", "店长" }, { "store", { { "name", "茶店" } } } },
            "tea", "店长", "茶店" },
        { "full name", { { "sysUser", { { "name", "li" }, { "fullName", "李四" } } }, { "merchant", { { "name", "某商户" } } } }, "李四", "",
            "某商户" },
        { "a store wins over the merchant",
            { { "sysUser", { { "name", "li" } } }, { "store", { { "name", "门店" } } }, { "merchant", { { "name", "某商户" } } } }, "li", "",
            "门店" },
        { "no store and no merchant", { { "sysUser", { { "name", "li" } } }, { "roleName", "店员" } }, "li", "店员", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        homeFor(c.body);
        auto header = std::dynamic_pointer_cast<QvHomePageMerchant>(merchantCell());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->ibName()->text(), c.shownName);
        EXPECT_EQ(header->ibPosition()->text(), c.position);
        EXPECT_EQ(header->ibMerchantName()->text(), c.merchantName);
    }
}

TEST_F(HomeScenario, EachCategoryShowsItsPictureAndTheHeaderItsPlaceholderUntilALogoComes)
{
    const std::pair<const char*, const char*> categories[] = {
        { "待发货订单", "ic_dfh" }, { "待自提订单", "ic_dzt" }, { "待充值订单", "ic_dcz" }, { "快递订单", "ic_dfh_all" },
        { "自提订单", "ic_dzt_all" }, { "转充订单", "ic_dcz_all" }, { "闪付订单", "ic_sf_all" },
    };
    // Every category picture is 36 points wide and named after its category.
    for (auto [name, picture] : categories) {
        SCOPED_TRACE(name);
        auto cell = cellNamed(name);
        ASSERT_TRUE(cell && cell->ibImage()->image());
        EXPECT_EQ(cell->ibImage()->image()->name(), picture);
        EXPECT_EQ(cell->ibImage()->image()->size().width, 36);
        run(std::string("expect [") + picture + "]");
    }

    struct Case {
        const char* name;
        json merchant;
        const char* shows; // the picture's name; "" for one loaded from its address
    };
    const Case cases[] = {
        { "no logo", { { "name", "某商户" } }, "ic_users_default" },
        { "a logo that never comes", { { "name", "某商户" }, { "logo", service.baseUrl() + "images/no-such-logo.png" } }, "ic_users_default" },
        { "a logo", { { "name", "某商户" }, { "logo", service.baseUrl() + "images/merchant-logo.png" } }, "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // menuList { 1 } keeps the body to one section; only the merchant's logo varies.
        homeFor({ { "sysUser", { { "name", "li" } } }, { "merchant", c.merchant }, { "menuList", { 1 } } });
        auto header = std::dynamic_pointer_cast<QvHomePageMerchant>(merchantCell());
        ASSERT_TRUE(header && header->ibImage()->image());
        EXPECT_EQ(header->ibImage()->image()->name(), c.shows);
    }
    // The first category picture is still on screen after the header cases.
    run("expect [ic_dfh]");
}

// Nobody signed in yet when the notification comes.
class HomeReplayScenario : public AppScenario {
protected:
    void beforeLaunch() override { orderList.emplace("Order", defineStandInOrderListStoryboard); }
    std::optional<ScopedStoryboard> orderList;
};

TEST_F(HomeReplayScenario, TheHomePageReplaysTheKeptNotificationBeforeItBuildsItself)
{
    // The push arrives while the app is active and nobody is signed in, so the delegate keeps its
    // content.
    run(R"(push active {"aps": {"alert": "新订单"}, "pushType": "1", "orderId": "1506010000729", "orderType": 1})");
    ASSERT_TRUE(delegate->unhandlePushContent());
    signIn("demo", "demo123");
    run("settle");
    ASSERT_TRUE(std::dynamic_pointer_cast<QvHomePageViewController>(rootNavigation()->topViewController()));
    EXPECT_FALSE(delegate->unhandlePushContent()) << "the slot is emptied";
    EXPECT_TRUE(StatusBarBanner::isVisible());
    EXPECT_EQ(StatusBarBanner::status(), "新订单");
    // The kept push posts "order" before the home page listens, so only the home page's own first
    // refresh is counted.
    EXPECT_EQ(service.requestCount(kCountsPath), 1) << "its \"order\" comes before the home page listens";
}

} // namespace
} // namespace scenario
