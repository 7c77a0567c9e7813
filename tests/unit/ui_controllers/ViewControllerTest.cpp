/*
 * Tests a view controller's own life cycle: lazy view loading, window root replacement, child
 * containment, animated presentation driven by the run loop clock, and titles. Each test uses
 * LoggingController screens from the fixture and compares drained log slices with the expected
 * callback order. Failed presentations are checked through the captured programming errors.
 */
#include "ControllerTesting.h"

#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIView.h"

namespace {

using ViewControllerTest = ControllerTest;

TEST_F(ViewControllerTest, ViewLoadsOnceAndOnlyWhenAskedFor)
{
    auto a = screen("A");
    int built = 0;
    std::weak_ptr<UIView> builtRoot;
    // The builder receives the controller and its new root view. It counts its runs and keeps the
    // root weakly so the test can compare it without holding it.
    a->setViewBuilder([&](UIViewController&, const std::shared_ptr<UIView>& root) {
        ++built;
        builtRoot = root;
    });
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(log->take().empty());

    auto first = a->view();
    // The second call returns the same view without building again, so built stays at 1 and
    // viewDidLoad is logged once.
    auto second = a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(first, second);
    EXPECT_EQ(builtRoot.lock(), first);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(log->take(), (Events { "A.viewDidLoad" }));
}

TEST_F(ViewControllerTest, ReplacingTheRootOfAShownWindowMovesBothScreensInPlatformOrder)
{
    auto a = screen("A");
    auto b = screen("B");
    // Setting the root of a hidden window loads A's view but sends no appearance callbacks until
    // the window is shown.
    window->setRootViewController(a);
    EXPECT_EQ(log->take(), (Events { "A.viewDidLoad" })) << "a hidden window shows nothing";

    window->makeKeyAndVisible();
    EXPECT_EQ(log->take(), (Events { "A.willAppear", "A.didAppear" }));
    EXPECT_TRUE(window->isKeyWindow());

    window->setRootViewController(b);
    // B loads first, then the two screens' will- and did-callbacks interleave. A's view leaves the
    // window, leaving B's as its only subview.
    EXPECT_EQ(log->take(), (Events { "B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), b->view());
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(b->view()->window(), window);
}

TEST_F(ViewControllerTest, ChildrenHearOfTheirMovesAndShareTheParentsAppearance)
{
    auto parent = screen("P");
    auto child = screen("C");
    auto hidden = screen("H"); // a child whose view is not shown gets no appearance callbacks

    parent->addChildViewController(child);
    // parent->view() loads P, then child->view() loads C; that is why the log reads P.viewDidLoad,
    // then C.viewDidLoad after C.willMove.
    parent->view()->addSubview(child->view());
    // didMove is called by hand, as the containment protocol expects. H gets no such call, so only
    // H.willMove is logged for it.
    child->didMoveToParentViewController(parent);
    parent->addChildViewController(hidden);
    EXPECT_EQ(log->take(), (Events { "C.willMove", "P.viewDidLoad", "C.viewDidLoad", "C.didMove", "H.willMove" }));
    EXPECT_EQ(child->parentViewController(), parent);
    EXPECT_EQ(parent->childViewControllers().size(), 2u);

    window->makeKeyAndVisible();
    window->setRootViewController(parent);
    // H is a child, but its view is never added, so only P and C appear, and their callbacks are
    // interleaved.
    EXPECT_EQ(log->take(), (Events { "P.willAppear", "C.willAppear", "P.didAppear", "C.didAppear" }));

    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(log->take(), (Events { "C.willMove(nil)", "C.didMove(nil)" }));
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_EQ(parent->childViewControllers(), (std::vector<std::shared_ptr<UIViewController>> { hidden }));
}

TEST_F(ViewControllerTest, PresentingAndDismissingAnimatedRunOnTheRunLoopClock)
{
    auto a = screen("A");
    auto navigation = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    log->take();

    auto modal = screen("M");
    bool presented = false;
    a->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_EQ(log->take(), (Events { "M.viewDidLoad", "A.willDisappear", "M.willAppear" }));
    EXPECT_EQ(window->subviews().back(), modal->view()) << "the presented screen is the top-most content";
    EXPECT_FALSE(presented);

    // After 0.3 nothing has finished; by 0.4 the transition is done. So its duration lies between
    // the two.
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(log->take().empty());
    RunLoop::main().advance(0.1);
    EXPECT_EQ(log->take(), (Events { "A.didDisappear", "M.didAppear" }));
    EXPECT_TRUE(presented);
    EXPECT_EQ(a->presentedViewController(), modal);
    EXPECT_EQ(navigation->presentedViewController(), modal);
    EXPECT_EQ(navigation->visibleViewController(), modal);
    // A asked to present, but the presenting controller is the navigation controller that contains
    // A; the presentation is visible from both.
    EXPECT_EQ(modal->presentingViewController(), navigation) << "the outermost container presents";

    bool dismissed = false;
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_EQ(log->take(), (Events { "M.willDisappear", "A.willAppear" }));
    // Dismissal uses the same clock. After the transition the modal's view leaves the window and
    // the navigation view is the top subview again.
    finishAnimations();
    EXPECT_EQ(log->take(), (Events { "M.didDisappear", "A.didAppear" }));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(window->subviews().back(), navigation->view());
    EXPECT_EQ(modal->view()->window(), nullptr);
}

TEST_F(ViewControllerTest, PresentationsThatCannotHappenAreReportedAndChangeNothing)
{
    auto offscreen = screen("Off");
    // Off has no window, so presenting reports "not in the window hierarchy" and leaves it
    // presenting nothing.
    offscreen->presentViewController(screen("M"), false);
    EXPECT_EQ(offscreen->presentedViewController(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not in the window hierarchy"), std::string::npos) << errors[0];

    auto a = screen("A");
    window->setRootViewController(a);
    window->makeKeyAndVisible();
    auto first = screen("M1");
    a->presentViewController(first, false);
    // A second presentation while M1 is up is refused with "already presenting"; M1 stays.
    a->presentViewController(screen("M2"), false);
    EXPECT_EQ(a->presentedViewController(), first);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("already presenting"), std::string::npos) << errors[1];
}

TEST_F(ViewControllerTest, ReplacingTheRootTakesAwayWhatTheOldRootPresented)
{
    auto a = screen("A");
    auto modal = screen("M");
    window->setRootViewController(a);
    window->makeKeyAndVisible();
    a->presentViewController(modal, false);
    log->take();

    auto b = screen("B");
    window->setRootViewController(b);
    // The old root's modal is removed without animation and before B loads. M disappears first,
    // then B loads and appears, and A sends no callbacks.
    EXPECT_EQ(log->take(), (Events { "M.willDisappear", "M.didDisappear", "B.viewDidLoad", "B.willAppear", "B.didAppear" }));
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>> { b->view() }));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
}

TEST_F(ViewControllerTest, TitleIsTheNavigationItemsTitle)
{
    auto a = screen("A");
    a->navigationItem()->setHidesBackButton(true);
    // setTitle writes the navigation item's title and leaves its other settings, such as
    // hidesBackButton, as they were.
    a->setTitle("订单列表");
    EXPECT_EQ(a->navigationItem()->title(), "订单列表");
    EXPECT_TRUE(a->navigationItem()->hidesBackButton());
}

} // namespace
