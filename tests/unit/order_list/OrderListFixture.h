#pragma once
// The order list against the stand-in merchant service on loopback, for the operator "demo"
// (store 1): an application with its window and sign-in stack, the list's own scenes with
// stand-in detail screens (each keeps the "itemModel" it is handed), and helpers that open a
// list the way the home page and the search do and let its requests run.

#include "AppDelegate.h"
#include "KitTest.h"
#include "MerchantService.h"
#include "StandInScreens.h"
#include "TestBundle.h"

#include "Networking/QvNetworking.h"
#include "Order/OrderListItemModel.h"
#include "Order/OrderListTableViewCell.h"
#include "Order/QvOrderListViewController.h"
#include "Resources/Storyboards.h"

#include "device/Settling.h"
#include "foundation/NSNumber.h"
#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIApplication.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orderlist {

using json = nlohmann::json;

inline constexpr const char* kPostAndPickUpPath = "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do";
inline constexpr const char* kQuickPassPath = "merchant-service/interface/order/getQuickPassOrdersForMerchant.do";
inline constexpr const char* kRechargePath = "merchant-service/interface/order/getRechargOrdersForMerchant.do";
inline constexpr const char* kSearchPath = "merchant-service/interface/order/searchOrdersForMerchant.do";

// What an opener hands over by key, in the kit's types: numbers as NSNumber, texts as std::string.
using Settings = std::map<std::string, std::any>;

// The home page's "待发货订单": store 1 has 14 such orders, paged 10 then 4.
inline Settings toShip()
{
    return { { "orderType", NSNumber(1) }, { "pageType", NSNumber(1) }, { "postType", NSNumber(1) },
        { "listTitle", std::string("待发货订单") } };
}

class OrderListFixture : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        setProgrammingErrorHandler([this](const std::string& message) { programmingErrors.push_back(message); });
        ASSERT_GT(service.start(0), 0) << service.loadError();
        bundle = std::make_unique<TestBundle>(service.baseUrl());
        application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        QvNetworking::instance()->setToken(service.openSession("demo"));
        orderStoryboard = std::make_unique<ScopedStoryboard>("Order", [](UIStoryboardDefinition& storyboard) {
            defineOrderListScenes(storyboard);
            defineStandInOrderStoryboard(storyboard);
        });
    }

    void TearDown() override
    {
        orderStoryboard.reset();
        delegate.reset();
        application.reset();
        KitTest::TearDown();
        service.stop();
        bundle.reset();
        EXPECT_TRUE(programmingErrors.empty()) << programmingErrors.front();
    }

    std::shared_ptr<UINavigationController> navigation() const
    {
        return std::dynamic_pointer_cast<UINavigationController>(delegate->window()->rootViewController());
    }
    std::shared_ptr<UIViewController> top() const { return navigation()->topViewController(); }

    // The list as an opener makes it: from the storyboard, its properties set by key, pushed.
    std::shared_ptr<QvOrderListViewController> push(const Settings& settings)
    {
        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry");
        for (const auto& [key, value] : settings)
            EXPECT_TRUE(screen->setValueForKey(key, value)) << key;
        navigation()->pushViewController(screen, false);
        return std::dynamic_pointer_cast<QvOrderListViewController>(screen);
    }
    // Pushes the list and lets its first page arrive.
    std::shared_ptr<QvOrderListViewController> open(const Settings& settings)
    {
        auto screen = push(settings);
        settle();
        return screen;
    }
    // Lets delays, requests and replies run, as a person waits for the screen to settle.
    void settle() { EXPECT_TRUE(Settling::settle().settled); }

    json lastBody(const std::string& path) const
    {
        auto request = service.lastRequest(path);
        return request ? (*request)["body"] : json();
    }
    // The next replies on the path: a list page of these rows.
    void replyRows(const std::string& path, const json& rows, bool hasMore = false, int times = 0)
    {
        auto fault = MerchantService::Fault::replyWith(MerchantService::envelope(QvNetworking::interfaceName(path), 200, "",
            { { "orderList", { { "list", rows }, { "hasMore", hasMore } } } }));
        fault.times = times;
        service.setFault(path, fault);
    }

    static std::shared_ptr<RefreshHeader> header(QvOrderListViewController& screen) { return refreshHeader(*screen.orderListTable()); }
    static std::shared_ptr<LoadMoreFooter> footer(QvOrderListViewController& screen) { return loadMoreFooter(*screen.orderListTable()); }
    static bool loadMoreShown(QvOrderListViewController& screen) { return !footer(screen)->isHidden(); }
    // Only the rows, or only the empty view.
    static bool rowsShown(QvOrderListViewController& screen)
    {
        return !screen.orderListTable()->isHidden() && screen.emptyView()->isHidden();
    }
    static bool emptyViewShown(QvOrderListViewController& screen)
    {
        return screen.orderListTable()->isHidden() && !screen.emptyView()->isHidden();
    }
    static std::vector<long long> orderIds(const QvOrderListViewController& screen)
    {
        std::vector<long long> ids;
        for (const auto& item : screen.orders())
            ids.push_back(item && item->order() && item->order()->orderId() ? item->order()->orderId()->longLongValue() : -1);
        return ids;
    }

    MerchantService service;
    std::unique_ptr<TestBundle> bundle;
    std::shared_ptr<UIApplication> application;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<ScopedStoryboard> orderStoryboard;
    std::vector<std::string> programmingErrors;
};

// A row as the service sends it; `post` null leaves "orderPost" out.
inline json row(long long orderId, int orderType, int postType, int status, json post = json::object())
{
    json order = { { "orderId", orderId }, { "orderType", orderType }, { "postType", postType }, { "orderStatus", status },
        { "orderTitle", "订单 " + std::to_string(orderId) }, { "orderTime", "2015-06-01 12:00:00" },
        { "userFullName", "张伟" }, { "userPhoneNo", "13831415926" }, { "totalAmount", 20 }, { "discountAmount", 12.5 } };
    json result = { { "order", order } };
    if (!post.is_null())
        result["orderPost"] = post;
    return result;
}

} // namespace orderlist
