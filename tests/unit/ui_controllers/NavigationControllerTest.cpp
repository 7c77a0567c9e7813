/*
 * Tests how a navigation controller orders the life-cycle callbacks of the screens it pushes, pops
 * and replaces, and which views its container holds afterwards. Each test starts from
 * showNavigation(), which puts a stack in the shown window and drains the log. Steps then run in
 * order, with each expectation reading only the events since the previous take(). Animated cases
 * leave the did-callbacks for finishAnimations().
 */
#include "ControllerTesting.h"

#include "ui/UINavigationController.h"
#include "ui/UIView.h"

namespace {

struct NavigationControllerTest : ControllerTest {
    // A navigation controller with `root` at the bottom, the shown window's root.
    std::shared_ptr<UINavigationController> showNavigation(const std::shared_ptr<UIViewController>& root)
    {
        // The navigation controller becomes the window's root before the window is shown, so the
        // root screen loads and appears during makeKeyAndVisible().
        auto navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Drops the setup events, such as the root's load and appearance, so each test's first
        // take() holds only what the test itself caused.
        log->take();
        return navigation;
    }
    using Stack = std::vector<std::shared_ptr<UIViewController>>;
};

TEST_F(NavigationControllerTest, PushAndPopCallBothScreensInPlatformOrder)
{
    struct Case {
        const char* name;
        bool animated;
    };
    // Runs the same script twice, building fresh screens and a fresh stack each time. The shared
    // log is drained at every step, so one pass can't leak events into the next.
    for (auto c : { Case { "unanimated", false }, Case { "animated", true } }) {
        SCOPED_TRACE(c.name);
        auto a = screen("A");
        auto navigation = showNavigation(a);
        auto b = screen("B");

        navigation->pushViewController(b, c.animated);
        EXPECT_EQ(navigation->topViewController(), b);
        EXPECT_EQ(b->navigationController(), navigation);
        if (c.animated) {
            // An animated push emits only the will-callbacks at once. The old top stays in the
            // container until the clock passes the transition duration.
            EXPECT_EQ(log->take(), (Events { "B.willMove", "B.viewDidLoad", "A.willDisappear", "B.willAppear" }));
            EXPECT_TRUE(a->view()->isDescendantOfView(navigation->view().get())) << "both show while sliding";
            finishAnimations();
        }
        // The unanimated push emits all seven events in one go. The animated push leaves the last
        // three of that same sequence for finishAnimations().
        auto pushed = c.animated ? Events { "A.didDisappear", "B.didAppear", "B.didMove" }
                                 : Events { "B.willMove", "B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear", "B.didMove" };
        EXPECT_EQ(log->take(), pushed);
        // Once the push ends, only the new top's view is left in the container.
        EXPECT_EQ(navigation->view()->subviews(), (std::vector<std::shared_ptr<UIView>> { b->view() }));

        // Only the weak pointer, the stack and the returned pointer refer to B here. After
        // popped.reset(), whatever keeps B alive must come from the navigation controller.
        std::weak_ptr<UIViewController> weakB = b;
        b.reset();
        auto popped = navigation->popViewControllerAnimated(c.animated);
        EXPECT_EQ(popped, weakB.lock());
        EXPECT_EQ(navigation->viewControllers(), Stack { a });
        popped.reset();
        if (c.animated) {
            EXPECT_EQ(log->take(), (Events { "B.willMove(nil)", "B.willDisappear", "A.willAppear" }));
            // During an animated pop the controller still holds B until the slide ends. By the
            // expired() check below, B is gone once the transition finishes, in both passes.
            EXPECT_FALSE(weakB.expired()) << "the popped screen lives until it has slid away";
            finishAnimations();
        }
        auto poppedEvents = c.animated ? Events { "B.didDisappear", "A.didAppear", "B.didMove(nil)" }
                                       : Events { "B.willMove(nil)", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "B.didMove(nil)" };
        EXPECT_EQ(log->take(), poppedEvents);
        EXPECT_TRUE(weakB.expired());
        EXPECT_EQ(navigation->view()->subviews(), (std::vector<std::shared_ptr<UIView>> { a->view() }));
        // With only the root left, a pop returns nullptr and leaves the stack as it is.
        EXPECT_EQ(navigation->popViewControllerAnimated(c.animated), nullptr) << "the root stays";
    }
}

TEST_F(NavigationControllerTest, AScreenIsOnlyToldOfAppearanceWhileItsStackIsInAWindow)
{
    // The stack is never in a window here. Screens get their move callbacks, but no view loads and
    // nothing appears.
    auto navigation = UINavigationController::initWithRootViewController(screen("A"));
    auto b = screen("B");
    navigation->pushViewController(b, true);
    EXPECT_EQ(log->take(), (Events { "A.willMove", "A.didMove", "B.willMove", "B.didMove" })) << "no view is loaded off screen";

    window->makeKeyAndVisible();
    // Only the top, B, loads and appears when the stack joins the shown window. A stays unloaded
    // because it is below the top.
    window->setRootViewController(navigation);
    EXPECT_EQ(log->take(), (Events { "B.viewDidLoad", "B.willAppear", "B.didAppear" }));
}

TEST_F(NavigationControllerTest, APushMadeWhileTheNewScreenLoadsWins)
{
    // The home page replays a pending notification while its view loads, and that pushes the
    // order screen above it before the home page has ever been shown.
    auto login = screen("L");
    auto navigation = showNavigation(login);
    auto home = screen("H");
    auto detail = screen("D");
    // Captures by reference, so the push runs against this test's navigation and detail while H's
    // view loads.
    home->onLoad = [&] { navigation->pushViewController(detail, true); };

    navigation->pushViewController(home, false);
    EXPECT_EQ(navigation->viewControllers(), (Stack { login, home, detail }));
    // H loads during its own unanimated push, and its onLoad starts D's animated push. D then
    // takes over the appearance, so H never appears; only H.didMove still closes its own push.
    EXPECT_EQ(log->take(), (Events { "H.willMove", "H.viewDidLoad", "D.willMove", "D.viewDidLoad", "L.willDisappear", "D.willAppear", "H.didMove" }));
    finishAnimations();
    EXPECT_EQ(log->take(), (Events { "L.didDisappear", "D.didAppear", "D.didMove" }));
    EXPECT_EQ(navigation->view()->subviews(), (std::vector<std::shared_ptr<UIView>> { detail->view() }));

    navigation->popViewControllerAnimated(false);
    // Popping D shows H for the first time. No H.viewDidLoad appears because H's view loaded
    // during the push.
    EXPECT_EQ(log->take(), (Events { "D.willMove(nil)", "D.willDisappear", "H.willAppear", "D.didDisappear", "H.didAppear", "D.didMove(nil)" }));
}

TEST_F(NavigationControllerTest, ASecondPushFinishesTheSlideInFlightFirst)
{
    auto a = screen("A");
    auto navigation = showNavigation(a);
    navigation->pushViewController(screen("B"), true);
    log->take();
    // The second push first completes B's slide (A.didDisappear, B.didAppear, B.didMove) and only
    // then begins C's. So at most one transition is in flight.
    navigation->pushViewController(screen("C"), true);
    EXPECT_EQ(log->take(), (Events { "A.didDisappear", "B.didAppear", "B.didMove", "C.willMove", "C.viewDidLoad", "B.willDisappear", "C.willAppear" }));
    finishAnimations();
    EXPECT_EQ(log->take(), (Events { "B.didDisappear", "C.didAppear", "C.didMove" }));
}

TEST_F(NavigationControllerTest, PoppingSeveralScreensOnlyMovesTheTopAndTheNewTop)
{
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    auto navigation = showNavigation(a);
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    log->take();

    // Returns the popped screens bottom to top. Only C, the shown top, disappears; B gets move
    // callbacks only, because it was never on screen.
    EXPECT_EQ(navigation->popToRootViewControllerAnimated(false), (Stack { b, c }));
    EXPECT_EQ(log->take(), (Events { "B.willMove(nil)", "C.willMove(nil)", "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear", "B.didMove(nil)", "C.didMove(nil)" }));
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(c->navigationController(), nullptr);

    // Z is not on the stack, so the call returns an empty list and reports one programming error.
    EXPECT_TRUE(navigation->popToViewController(screen("Z"), false).empty());
    ASSERT_EQ(errors.size(), 1u) << "popping to a screen that is not on the stack is a programming error";
}

TEST_F(NavigationControllerTest, SettingTheStackReplacesItAndShowsItsTop)
{
    auto a = screen("A");
    auto navigation = showNavigation(a);
    auto x = screen("X");
    auto y = screen("Y");

    // A leaves and X and Y come in, but only Y, the new top, loads and appears. X gets willMove
    // and didMove without a view.
    navigation->setViewControllers({ x, y }, false);
    EXPECT_EQ(navigation->viewControllers(), (Stack { x, y }));
    EXPECT_EQ(log->take(), (Events { "A.willMove(nil)", "X.willMove", "Y.willMove", "Y.viewDidLoad", "A.willDisappear", "Y.willAppear", "A.didDisappear", "Y.didAppear", "A.didMove(nil)", "X.didMove", "Y.didMove" }));
    EXPECT_FALSE(x->isViewLoaded()) << "a screen below the top loads when it is shown";
    EXPECT_EQ(a->parentViewController(), nullptr);

    // Y is already on the stack, so this push reports an error and the stack stays at two.
    navigation->pushViewController(y, false);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(errors.size(), 1u) << "the same screen twice on a stack is a programming error";
}

} // namespace

namespace {

// A toast laid over the stack (it lives on the window's last subview, the container) stays in
// front of the screens that a push or a pop brings in, as "发货成功" must while the ship screen
// pops back to the order.
TEST_F(NavigationControllerTest, ScreensComeInBeneathWhatIsLaidOverTheContainer)
{
    for (bool animated : { false, true }) {
        SCOPED_TRACE(animated ? "animated" : "unanimated");
        auto a = screen("A");
        auto navigation = showNavigation(a);
        auto overlay = UIView::make<UIView>();
        // The overlay is the container's last subview before the push. The expectations below show
        // each incoming screen's view placed beneath it, in both passes.
        navigation->view()->addSubview(overlay);

        auto b = screen("B");
        navigation->pushViewController(b, animated);
        finishAnimations();
        EXPECT_EQ(navigation->view()->subviews(), (std::vector<std::shared_ptr<UIView>> { b->view(), overlay }));
        navigation->popViewControllerAnimated(animated);
        finishAnimations();
        EXPECT_EQ(navigation->view()->subviews(), (std::vector<std::shared_ptr<UIView>> { a->view(), overlay }));
    }
}

}
