/*
 * Tests of the shared toast and loading indicator that QvBaseController shows through QvHud, run
 * on the HudTest fixture with its window, root controller, host view and button. Each test makes
 * the controller's static calls. It then checks the QvHud::toastHud and QvHud::loadingHud slots,
 * the huds lying on the host, the text ScreenRenderer draws, and whether a tap still reaches the
 * button. Time moves only through RunLoop::main().advance, so the three-second toast and the hide
 * animation can be stepped to the exact instant. The last tests cover Hud's own delayed hide and
 * layout, and each screen's push content observer slot.
 */
#include "HudTesting.h"

#include "QvKit/QvBaseController.h"
#include "device/ScreenRenderer.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSOperationQueue.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

namespace {

using QvHudTest = HudTest;

TEST_F(QvHudTest, TheToastAndTheLoadingIndicatorRenderApart)
{
    // The toast's text is expected in the details label, not the title label, with an unlimited
    // line count and a hidden indicator.
    QvBaseController::toast(*root, "发货成功");
    auto toast = QvHud::toastHud();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->mode(), HudModeText);
    EXPECT_EQ(toast->detailsLabelText(), "发货成功");
    EXPECT_EQ(toast->labelText(), std::nullopt);
    EXPECT_EQ(toast->margin(), 10);
    EXPECT_TRUE(toast->indicator()->isHidden());
    EXPECT_EQ(toast->detailsLabel()->numberOfLines(), 0);
    // The test takes the text "(spinning)" in the rendered screen as the mark of an animating
    // indicator, so the toast alone must not draw it.
    std::string screen = ScreenRenderer::render(window);
    EXPECT_NE(screen.find("发货成功"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("(spinning)"), std::string::npos) << screen;

    QvBaseController::loadingShow(*root);
    auto loading = QvHud::loadingHud();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->mode(), HudModeIndeterminate);
    EXPECT_EQ(loading->labelText(), "加载中");
    EXPECT_TRUE(loading->indicator()->isAnimating());
    EXPECT_EQ(loading->label()->numberOfLines(), 1);
    // The loading hud is expected to cover the whole host, which is what later lets it stop taps
    // to the button.
    EXPECT_EQ(loading->frame(), host()->bounds());
    screen = ScreenRenderer::render(window);
    EXPECT_NE(screen.find("加载中"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(spinning)"), std::string::npos) << screen;
}

TEST_F(QvHudTest, ASecondToastEndsTheFirstAtOnceAndStaysItsFullThreeSeconds)
{
    QvBaseController::toast(*root, "第一条");
    auto first = QvHud::toastHud();
    // One second in, the first toast still has two seconds left when the second arrives.
    RunLoop::main().advance(1.0);
    QvBaseController::toast(*root, "第二条");
    auto second = QvHud::toastHud();
    ASSERT_NE(first, second);

    // No fade: the first is off the screen in the same turn.
    EXPECT_FALSE(first->superview());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(hudsOn(host()), std::vector { second });

    // 2.9 + 0.1 puts the hide at exactly 3.0 seconds after the second toast, so its time counts
    // from its own start and not from the first toast's.
    RunLoop::main().advance(2.9);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isVisibleInTree());
    RunLoop::main().advance(0.1);
    EXPECT_FALSE(second->isVisible());
    // Hiding fades; the hud leaves its superview only after the animation time.
    RunLoop::main().advance(Hud::kAnimationDuration);
    EXPECT_FALSE(second->superview());
    EXPECT_TRUE(hudsOn(host()).empty());
    // The slot keeps the hidden toast until the next one.
    EXPECT_EQ(QvHud::toastHud(), second);
}

TEST_F(QvHudTest, AToastLetsTapsThroughAndAnAbsentTextStillShowsForThreeSeconds)
{
    // An absent text still makes a toast, and the tap below shows it lets touches through to the
    // button.
    QvBaseController::toast(*root, std::nullopt);
    auto toast = QvHud::toastHud();
    ASSERT_TRUE(toast);
    EXPECT_TRUE(contains(host(), toast));
    EXPECT_EQ(toast->detailsLabelText(), std::nullopt);
    EXPECT_TRUE(deliverTap(button));
    EXPECT_EQ(buttonTaps, 1);
    // The three seconds on screen plus the fade, after which the toast must be gone from the host.
    RunLoop::main().advance(QvHud::kToastDuration + Hud::kAnimationDuration);
    EXPECT_FALSE(toast->superview());
}

TEST_F(QvHudTest, ShowingTheIndicatorTwiceThenHidingOnceLeavesNone)
{
    // A second show replaces the first at once instead of stacking, so shows are not counted and
    // one hide clears everything.
    QvBaseController::loadingShow(*root);
    auto first = QvHud::loadingHud();
    QvBaseController::loadingShow(*root);
    auto second = QvHud::loadingHud();
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(hudsOn(host()), std::vector { second });

    QvBaseController::loadingHide(*root);
    EXPECT_TRUE(hudsOn(host()).empty());
    // loadingHide also empties the slot, not just the host.
    EXPECT_FALSE(QvHud::loadingHud());
    EXPECT_TRUE(deliverTap(button));
}

TEST_F(QvHudTest, HidingWithNoIndicatorChangesNothingAndLeavesTheToast)
{
    // loadingHide is called twice with no indicator present: the host's subviews stay the same,
    // and the toast is not hidden as a side effect.
    QvBaseController::toast(*root, "已复制");
    auto before = host()->subviews();
    QvBaseController::loadingHide(*root);
    QvBaseController::loadingHide(*root);
    EXPECT_EQ(host()->subviews(), before);
    EXPECT_TRUE(QvHud::toastHud()->isVisible());
}

TEST_F(QvHudTest, AToastLiesAboveTheIndicatorAndTheScreenStaysBlockedUntilLoadingHide)
{
    QvBaseController::loadingShow(*root);
    auto loading = QvHud::loadingHud();
    // viewBlockingTap names the view that catches the tap; here it must be the loading hud.
    EXPECT_FALSE(deliverTap(button));
    EXPECT_EQ(viewBlockingTap(button), loading);

    QvBaseController::toast(*root, "网络不给力");
    auto toast = QvHud::toastHud();
    // Order on the host is order of adding, so the later toast lies above the indicator.
    EXPECT_EQ(hudsOn(host()), (std::vector { loading, toast }));
    EXPECT_EQ(QvHud::loadingHud(), loading);

    // The toast goes; the indicator never hides by itself.
    RunLoop::main().advance(60);
    EXPECT_FALSE(toast->superview());
    EXPECT_TRUE(contains(host(), loading));
    EXPECT_FALSE(deliverTap(button));
    EXPECT_EQ(buttonTaps, 0);

    QvBaseController::loadingHide(*root);
    EXPECT_TRUE(deliverTap(button));
    EXPECT_EQ(buttonTaps, 1);
}

TEST_F(QvHudTest, TheHostIsTheWindowsLastSubviewWhicheverScreenAsks)
{
    // front is added after the root view, so it becomes the window's last subview and must receive
    // the huds.
    auto front = UIView::make(window->bounds());
    window->addSubview(front);
    // This controller is never put in the window, yet its calls still land on the window's last
    // subview.
    auto offscreen = UIViewController::make<UIViewController>();

    QvBaseController::toast(*offscreen, "提示");
    QvBaseController::loadingShow(*offscreen);
    EXPECT_EQ(hudsOn(front), (std::vector { QvHud::toastHud(), QvHud::loadingHud() }));
    EXPECT_TRUE(hudsOn(root->view()).empty());
}

TEST_F(QvHudTest, HudsLeftOnAReplacedRootAreDisposedOfByTheNextCall)
{
    QvBaseController::loadingShow(*root);
    QvBaseController::toast(*root, "登录超时");
    auto oldHost = root->view();
    // After the root is replaced, the huds stay on the old view until a later call clears them, as
    // checked below.
    window->setRootViewController(UIViewController::make<UIViewController>());
    ASSERT_NE(host(), oldHost);

    QvBaseController::loadingHide(*root);
    QvBaseController::toast(*root, "新的提示");
    EXPECT_TRUE(hudsOn(oldHost).empty());
    EXPECT_EQ(hudsOn(host()), std::vector { QvHud::toastHud() });
}

TEST_F(QvHudTest, NoWindowNoDelegateNoCrash)
{
    struct Case {
        const char* name;
        std::function<void(HudTest&)> arrange;
    };
    // Each case breaks a different link on the way from the application to a host view, and
    // hostView must then come back empty. The calls must not crash. The toast slot is still
    // filled, but the toast is never visible.
    const Case cases[] = {
        { "window without subviews", [](HudTest& t) { t.window->setRootViewController(nullptr); } },
        { "delegate without window", [](HudTest& t) { t.delegate->setWindow(nullptr); } },
        { "no delegate", [](HudTest&) { UIApplication::sharedApplication()->setDelegate(nullptr); } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets up a fresh fixture first, because arrange leaves the previous fixture
        // broken.
        SetUp();
        c.arrange(*this);
        EXPECT_FALSE(QvBaseController::hostView());
        QvBaseController::toast(*root, "提示");
        QvBaseController::loadingShow(*root);
        QvBaseController::loadingHide(*root);
        RunLoop::main().advance(5);
        EXPECT_FALSE(QvHud::toastHud()->isVisible());
        TearDown();
    }
}

TEST_F(QvHudTest, APendingDelayedHideIsDroppedWhenTheHudIsHiddenOrRemovedFirst)
{
    struct Case {
        const char* name;
        std::function<void(Hud&, const std::shared_ptr<UIView>&)> interrupt;
    };
    const Case cases[] = {
        { "removed, then added again", [](Hud& hud, const std::shared_ptr<UIView>& host) {
             hud.removeFromSuperview();
             host->addSubview(hud.self<Hud>());
         } },
        { "hidden, then shown again", [](Hud& hud, const std::shared_ptr<UIView>&) {
             hud.hide(false);
             hud.show(false);
         } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hud = Hud::initWithView(host());
        host()->addSubview(hud);
        hud->show(true);
        // A three-second delayed hide is pending, and each interruption must cancel it. If it did
        // not, the hud would be hidden by the 10-second advance.
        hud->hide(true, 3.0);
        EXPECT_TRUE(hud->hasPendingHide());
        c.interrupt(*hud, host());
        EXPECT_FALSE(hud->hasPendingHide());
        RunLoop::main().advance(10);
        EXPECT_TRUE(hud->isVisible());
        EXPECT_TRUE(hud->isVisibleInTree());
        hud->removeFromSuperview();
    }
}

TEST_F(QvHudTest, TheOverlayCoversItsHostAndCentresItsBox)
{
    // showAddedTo turns on removeFromSuperViewOnHide, so the hide(false) below takes the hud off
    // at once.
    auto hud = Hud::showAddedTo(host(), false);
    hud->setLabelText("加载中");
    host()->layoutIfNeeded();
    EXPECT_EQ(hud->frame(), host()->bounds());
    CGRect box = hud->boxFrame();
    // The box's centre matches the host's centre on both axes.
    EXPECT_DOUBLE_EQ(box.origin.x + box.size.width / 2, host()->bounds().width() / 2);
    EXPECT_DOUBLE_EQ(box.origin.y + box.size.height / 2, host()->bounds().height() / 2);
    EXPECT_TRUE(hud->removeFromSuperViewOnHide());
    hud->hide(false);
    EXPECT_FALSE(hud->superview());
}

TEST_F(QvHudTest, EachScreenKeepsItsOwnPushContentObserver)
{
    auto a = UIViewController::make<UIViewController>();
    auto b = UIViewController::make<UIViewController>();
    // A new screen starts with an empty slot.
    EXPECT_FALSE(QvBaseController::pushContentObserver(*a));

    auto& center = NSNotificationCenter::defaultCenter();
    auto tokenA = center.addObserverForName("order", nullptr, NSOperationQueue::mainQueue(), [](const NSNotification&) { });
    auto tokenB = center.addObserverForName("order", nullptr, NSOperationQueue::mainQueue(), [](const NSNotification&) { });
    QvBaseController::setPushContentObserver(*a, tokenA);
    QvBaseController::setPushContentObserver(*b, tokenB);
    EXPECT_EQ(QvBaseController::pushContentObserver(*a), tokenA);
    EXPECT_EQ(QvBaseController::pushContentObserver(*b), tokenB);

    center.removeObserver(QvBaseController::pushContentObserver(*a));
    center.removeObserver(QvBaseController::pushContentObserver(*b));
    // Clearing b's slot must leave a's token in place.
    QvBaseController::setPushContentObserver(*b, nullptr);
    EXPECT_FALSE(QvBaseController::pushContentObserver(*b));
    EXPECT_EQ(QvBaseController::pushContentObserver(*a), tokenA);

    // The slot retains its value for as long as the screen lives, no longer.
    std::weak_ptr<NSObject> weakToken = tokenA;
    // Once the test's own reference is dropped, only a's slot holds the token.
    tokenA.reset();
    EXPECT_FALSE(weakToken.expired());
    a.reset();
    EXPECT_TRUE(weakToken.expired());
}

}
