/*
 * Checks how the app delegate routes a push payload. An opened order notification pushes a detail
 * screen, chosen by its order type, onto the main navigation. Other deliveries show a status-bar
 * banner and post a notification that carries the parsed model. Each test calls the fixture's
 * deliver with an application state, then reads topOrderScreen, StatusBarBanner and the fixture's
 * posted list. Later tests cover the banner's timing on the main run loop, the replay of a push
 * held before sign-in, and which messages are stored before the first sign-in.
 */
#include "PushFixture.h"

#include "Order/QvOrderModle.h"

#include "ui/UIStoryboard.h"
#include "ui/UIWindow.h"

namespace {

using PushRoutingTest = PushFixture;

TEST_F(PushRoutingTest, AnOpenedOrderNotificationOpensTheDetailScreenOfItsOrderType)
{
    // Each case pairs an order type with the identifier of the view controller expected on top, or
    // nullptr where no screen may open; types 3, 4 and 0 open nothing.
    struct Case {
        int orderType;
        const char* screen; // nullptr: nothing opens
    };
    const Case cases[] = {
        { 1, "DeliveryOrderViewController" },
        { 2, "QuickPayOrderViewController" },
        { 5, "TransChargeViewController" },
        { 3, nullptr },
        { 4, nullptr },
        { 0, nullptr },
    };
    // Signing in first matters: with no signed-in model the payload is held for a later replay
    // instead of routed, as the replay test below shows.
    signIn();
    auto navigation = delegate->getMainNavigation();
    ASSERT_TRUE(navigation);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderType);
        // Popping back to the root before each case means topOrderScreen sees only what this case
        // opened, and a count of 1 means the root alone.
        navigation->popToRootViewControllerAnimated(false);
        // Background, like Inactive, counts as opening an order notification; only Active turns it
        // into a banner, as the banner test below shows.
        deliver(orderPayload("1506010000766", c.orderType), UIApplicationStateBackground);
        RunLoop::main().advance(1);
        auto screen = topOrderScreen();
        if (!c.screen) {
            EXPECT_FALSE(screen);
            EXPECT_EQ(navigation->viewControllers().size(), 1u);
        } else {
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->identifier, c.screen);
            EXPECT_EQ(screen->storyboard()->name(), "Order");
            // The id "1506010000766" is above what 32 bits hold, so this checks the string is
            // parsed into a 64-bit NSNumber without loss.
            ASSERT_TRUE(screen->itemModel && screen->itemModel->order());
            EXPECT_EQ(screen->itemModel->order()->orderId(), NSNumber(1506010000766LL));
        }
        EXPECT_FALSE(StatusBarBanner::isVisible()) << "an opened order notification shows no banner";
        EXPECT_TRUE(posted.empty()) << "and posts nothing";
    }
}

TEST_F(PushRoutingTest, AnOpenedOrderIsPushedAnimatedAndABadOrderIdOpensOrderZero)
{
    signIn();
    auto navigation = delegate->getMainNavigation();
    // The id "12ab" yields 12: parsing keeps the leading digits and stops at the first non-digit.
    deliver(orderPayload("12ab", 2), UIApplicationStateInactive);
    auto screen = topOrderScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->appearedAnimated);
    EXPECT_EQ(screen->itemModel->order()->orderId(), NSNumber(12));

    navigation->popToRootViewControllerAnimated(false);
    nlohmann::json payload = orderPayload("", 1);
    // With the orderId key removed entirely the screen still opens, with id 0.
    payload.erase("orderId");
    deliver(payload, UIApplicationStateInactive);
    ASSERT_TRUE(topOrderScreen());
    EXPECT_EQ(topOrderScreen()->itemModel->order()->orderId(), NSNumber(0));
}

TEST_F(PushRoutingTest, WithoutANavigationRootTheDetailScreenIsMadeAndDropped)
{
    signIn();
    // A plain view controller as the window root leaves getMainNavigation empty, so the screen
    // made for the order has nowhere to go; delivery must still return and post nothing.
    delegate->window()->setRootViewController(UIViewController::make<UIViewController>());
    deliver(orderPayload("1", 1), UIApplicationStateBackground);
    EXPECT_FALSE(delegate->getMainNavigation());
    EXPECT_TRUE(posted.empty());
}

// Signed in: what the user sees and which screens hear of it.
TEST_F(PushRoutingTest, SignedInNotificationsShowABannerAndArePostedWithTheirContent)
{
    // Cases cross payload kind with application state: banner says whether the status-bar banner
    // must show, post names the notification expected, or nullptr for none.
    struct Case {
        const char* name;
        bool order;
        UIApplicationState state;
        bool banner;
        const char* post; // nullptr: nothing posted
    };
    const Case cases[] = {
        { "order notification while active", true, UIApplicationStateActive, true, "order" },
        { "message while active", false, UIApplicationStateActive, true, "message" },
        { "message opened from the background", false, UIApplicationStateBackground, true, "message" },
        { "order notification opened", true, UIApplicationStateInactive, false, nullptr },
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        StatusBarBanner::dismiss();
        // Both payload kinds carry the same text so the banner check reads the same for each; the
        // number is the message or order id.
        deliver(c.order ? orderPayload("7", 1, "订单来了") : messagePayload(7, "订单来了"), c.state);
        EXPECT_EQ(StatusBarBanner::isVisible(), c.banner);
        if (c.banner) {
            EXPECT_EQ(StatusBarBanner::status(), "订单来了");
            // Every banner case here uses the error style, whether the payload is an order or a
            // message.
            EXPECT_EQ(StatusBarBanner::styleName(), StatusBarBannerStyleError);
        }
        if (!c.post) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, c.post);
        // The dynamic type of the posted content shows what the payload was parsed into: orders
        // into QvModelPushNotification, messages into QvModelPushMessage.
        if (c.order) {
            EXPECT_TRUE(std::dynamic_pointer_cast<QvModelPushNotification>(posted[0].content));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<QvModelPushMessage>(posted[0].content));
        }
    }
}

TEST_F(PushRoutingTest, AnOrderNotificationIsPostedAsOrderWhateverItsPushTypeSays)
{
    signIn();
    auto payload = orderPayload("7", 1);
    // Setting pushType to "message" on an order payload does not change the posted name, so
    // routing decides by the order fields.
    payload["pushType"] = "message";
    deliver(payload);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, "order");
}

TEST_F(PushRoutingTest, TheBannerStaysThreeSecondsAndWaitsFourWhileAnotherIsUp)
{
    signIn();
    deliver(messagePayload(1, "第一条"));
    EXPECT_EQ(StatusBarBanner::status(), "第一条");
    RunLoop::main().advance(1);
    deliver(messagePayload(2, "第二条"));
    EXPECT_EQ(StatusBarBanner::status(), "第一条") << "the second waits while the first is up";
    // Both posts happen at once; only the banner is delayed.
    EXPECT_EQ(posted.size(), 2u) << "the post does not wait";

    // Timeline: the first shows at 0 and the second arrives at 1; the first is still up at 2.9 and
    // gone at 3.1, and the second shows between 4.9 and 5.1, that is 4 s after it arrived.
    RunLoop::main().advance(1.9);
    EXPECT_EQ(StatusBarBanner::status(), "第一条");
    RunLoop::main().advance(0.2);
    EXPECT_FALSE(StatusBarBanner::isVisible()) << "gone after 3 s";

    RunLoop::main().advance(1.8);
    EXPECT_FALSE(StatusBarBanner::isVisible());
    RunLoop::main().advance(0.2);
    EXPECT_EQ(StatusBarBanner::status(), "第二条") << "4 s after it arrived";

    // The delayed banner does not look again: one shown meanwhile is simply replaced.
    deliver(messagePayload(3, "第三条"));
    StatusBarBanner::showWithStatus("别的横幅", StatusBarBannerStyleDefault);
    // The third arrives at 5.1 s while the second (shown at 5, due off at 8) is up, so it is due
    // at 9.1; 4.05 s lands just after, and 3 s more passes its own 3-second stay.
    RunLoop::main().advance(4.05);
    EXPECT_EQ(StatusBarBanner::status(), "第三条");
    RunLoop::main().advance(3.0);
    EXPECT_FALSE(StatusBarBanner::isVisible());
}

TEST_F(PushRoutingTest, TheReplayRoutesThePendingPushOnceAndEmptiesTheSlot)
{
    // opened is the flag handed to handlePushNotification; screen says whether a detail screen
    // must open on replay; post names the notification expected, or nullptr.
    struct Case {
        const char* name;
        nlohmann::json payload;
        bool opened;
        bool screen;
        const char* post;
    };
    const std::vector<Case> cases = {
        { "opened order notification", orderPayload("55", 5), true, true, nullptr },
        { "order notification", orderPayload("55", 5), false, false, "order" },
        { "opened message", messagePayload(55), true, false, "message" },
        { "message", messagePayload(56), false, false, "message" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->getMainNavigation()->popToRootViewControllerAnimated(false);
        posted.clear();
        StatusBarBanner::dismiss();
        // With no signed-in model the payload is held rather than routed; signing in and calling
        // handleLoginedAndIntoMainPage then replays it.
        delegate->setModelSignin(nullptr);
        delegate->handlePushNotification(c.payload, c.opened);
        signIn();

        delegate->handleLoginedAndIntoMainPage();
        EXPECT_FALSE(delegate->unhandlePushContent());
        EXPECT_FALSE(delegate->hasLaunchPushContent());
        EXPECT_EQ(bool(topOrderScreen()), c.screen);
        // The banner shows exactly when no screen opened, so an opened message and an unopened
        // order notification both bring a banner on replay.
        EXPECT_EQ(StatusBarBanner::isVisible(), !c.screen);
        ASSERT_EQ(posted.size(), c.post ? 1u : 0u);
        if (c.post) {
            EXPECT_EQ(posted[0].name, c.post);
        }

        posted.clear();
        delegate->handleLoginedAndIntoMainPage();
        EXPECT_TRUE(posted.empty()) << "a second replay finds the slot empty";
    }
    EXPECT_TRUE(logged("handleLoginedAndIntoMainPage"));
}

TEST_F(PushRoutingTest, OnlyMessagesBeforeTheFirstSignInAreStored)
{
    // Before the first sign-in, the order notification is not stored and messages are; message 10
    // arrives twice, and message 11 comes after sign-in.
    deliver(orderPayload("1", 1));
    deliver(messagePayload(10, "存下"));
    deliver(messagePayload(10, "同一条"));
    signIn();
    deliver(messagePayload(11, "登录后"));

    auto store = QvPersistence::instance();
    auto first = store->getPushNotificationsLast();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->messageId()->longLongValue(), 10);
    EXPECT_EQ(first->messageTitle(), "存下") << "the second save of id 10 is refused";
    ASSERT_TRUE(pendingMessage());
    // The pending slot holds the latest payload even though the store refused it as a duplicate
    // id.
    EXPECT_EQ(pendingMessage()->messageTitle(), "同一条") << "a refused row still fills the slot";

    // One row: the order notification, the duplicate of id 10 and the post-sign-in message 11 were
    // all kept out of the table.
    EXPECT_EQ(messageRowCount(), 1);
}

} // namespace
