/*
 * Drives the test storyboard's screens through a device that takes text commands, a main run loop
 * whose clock the tests move by hand, and a 320 by 568 window with a navigation controller as its
 * root. Each fixture's SetUp shows that window and collects programming errors. open pushes a
 * screen by command and hands back the top controller, and consoleLines turns what a step wrote to
 * stderr into lines without their stamps. MiscScreenTest adds the misc screen's scroll view and
 * its refresh header, whose X view and sun are checked against the pull. TearDown waits for
 * outside work to end before the kit is torn down.
 */
#include "KitTest.h"
#include "HangGuard.h"

#include "QvKit/QvTabView.h"
#include "QvKit/QvZbarService.h"
#include "Test/TestMainViewController.h"
#include "Test/TestMiscViewController.h"
#include "Test/TwDIYAnimationHeader.h"

#include "device/Device.h"
#include "foundation/NSObject.h"
#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreNormalFooter.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIApplication.h"
#include "ui/UIImage.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIImageView.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One full turn in radians; the spin animation must end at exactly this angle.
constexpr double kTwoPi = 2 * std::numbers::pi;

// A shown window on a navigation stack, and the device to drive it.
struct TestScreensTest : KitTest {
    // Screens load their images while they are opened, so the images folder is set first. Errors
    // are collected rather than reported, so each test can check that none came up.
    void SetUp() override
    {
        KitTest::SetUp();
        UIImage::setImagesFolder(std::string(QV_APP_RESOURCES) + "/Images");
        setProgrammingErrorHandler([this](const std::string& message) { errors.push_back(message); });
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
    }
    // The wait is bounded by kHangGuardSeconds, so work that never ends fails the test instead of
    // hanging it. The error handler is cleared before the kit tears down, because it captures this
    // fixture.
    void TearDown() override
    {
        // The second screen's image load (refused on loopback) ends before the process may.
        EXPECT_TRUE(RunLoop::main().waitUntil([] { return RunLoop::main().pending().outsideWork == 0; }, kHangGuardSeconds));
        setProgrammingErrorHandler(nullptr);
        KitTest::TearDown();
    }

    // For example, open<TestMainViewController>("TestMainViewController") sends "open Test
    // TestMainViewController". The result is null if the command failed or the top controller is
    // not a T; EXPECT does not stop the test, so callers ASSERT on the result.
    template<typename T>
    std::shared_ptr<T> open(const std::string& identifier)
    {
        auto result = device->execute("open Test " + identifier);
        EXPECT_TRUE(result.ok) << result.message;
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    // The lines a run of `act` wrote to the console log, without their stamps.
    template<typename F>
    static std::vector<std::string> consoleLines(F act)
    {
        // Only stderr written while act runs is captured; the capture ends before the output is
        // parsed.
        testing::internal::CaptureStderr();
        act();
        std::string out = testing::internal::GetCapturedStderr();
        std::vector<std::string> lines;
        // A trailing newline adds no empty line, because start then equals out.size(). A last line
        // without a newline runs to the end, since end is npos.
        for (size_t start = 0; start < out.size();) {
            size_t end = out.find('\n', start);
            std::string line = out.substr(start, end - start);
            // Everything up to and including the first "] " is dropped, so "[stamp] 2" becomes
            // "2". A line without "] " is kept whole.
            auto bracket = line.find("] ");
            lines.push_back(bracket == std::string::npos ? line : line.substr(bracket + 2));
            start = end == std::string::npos ? out.size() : end + 1;
        }
        return lines;
    }

    // Pages fill this 320 point width, so page i of a tab view sits at content offset 320 × i.
    std::shared_ptr<UIWindow> window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 568));
    // A plain root controller keeps the stack at one controller before anything is opened.
    std::shared_ptr<UINavigationController> navigation = UINavigationController::initWithRootViewController(UIViewController::make());
    std::shared_ptr<Device> device = Device::make();
    // Messages sent to the programming error handler, in the order they arrived.
    std::vector<std::string> errors;
};

// The four pages come from two storyboard scenes. Each page's controller must be a child of the
// screen.
TEST_F(TestScreensTest, TheMainScreenShowsFourPagesAndGoesBackToTheFirstAfterASecond)
{
    auto screen = open<TestMainViewController>("TestMainViewController");
    ASSERT_TRUE(screen);
    auto tab = screen->ibTab();
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->contents().size(), 4u);
    const char* titles[] = { "TestNet", "page2", "page3", "page4" };
    const char* scenes[] = { "TestNet", "Test2", "Test2", "Test1" };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tab->contents()[i].pageTitile, titles[i]);
        EXPECT_EQ(tab->contents()[i].filename, "Test");
        EXPECT_EQ(tab->contents()[i].storyBoardId, scenes[i]);
        EXPECT_EQ(tab->controllers()[i]->parentViewController(), screen);
    }
    // The same scene ID used twice still gives two separate controllers.
    EXPECT_NE(tab->controllers()[1], tab->controllers()[2]) << "two screens of the scene Test2";
    std::string shown = device->render();
    EXPECT_NE(shown.find("TestNet page"), std::string::npos) << shown;
    EXPECT_NE(shown.find("page3"), std::string::npos) << shown;

    // The user pages on before the second has passed; then the first page comes back, marked.
    ASSERT_TRUE(device->execute("row page3").ok);
    // Page 3 is index 2, so its offset is 2 × 320 = 640.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(tab->index(), 2);
    EXPECT_EQ(tab->containner()->contentOffset().x, 640);
    // This brings the total to 1.1 s and passes the one-second mark counted from opening. The
    // further 0.5 s gives the move back time to finish before the index and offset are read.
    RunLoop::main().advance(0.6);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(tab->index(), 0);
    EXPECT_EQ(tab->containner()->contentOffset().x, 0);
    shown = device->render();
    EXPECT_NE(shown.find("TestNet | ━━━━━━\n"), std::string::npos) << shown;
    // A page left in a cell under the one shown there now is not seen.
    EXPECT_NE(shown.find("TestNet page"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Test2 page"), std::string::npos) << shown;
    // gtest builds the streamed message only when the check fails, so front() is read only when
    // errors holds something.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The delayed selection keeps the screen alive after it has left the stack, and releases it once
// it has run.
TEST_F(TestScreensTest, TheDelayedSelectionHoldsTheScreenUntilItHasRun)
{
    auto screen = open<TestMainViewController>("TestMainViewController");
    ASSERT_TRUE(screen);
    std::weak_ptr<TestMainViewController> weak = screen;
    std::weak_ptr<QvTabView> tab = screen->ibTab();
    navigation->popViewControllerAnimated(false);
    screen.reset();
    // By now neither the navigation stack nor the test holds the screen.
    EXPECT_FALSE(weak.expired()) << "the delayed step holds the screen";
    RunLoop::main().advance(1.1);
    EXPECT_TRUE(weak.expired());
    // The tab view goes with the screen, so nothing else keeps it alive.
    EXPECT_TRUE(tab.expired());
}

struct MiscScreenTest : TestScreensTest {
    // ASSERT in SetUp stops the test before its body when the screen, its scroll view or the
    // header of the expected type is missing.
    void SetUp() override
    {
        TestScreensTest::SetUp();
        screen = open<TestMiscViewController>("TestMiscViewController");
        ASSERT_TRUE(screen);
        scroll = screen->ibS();
        ASSERT_TRUE(scroll);
        header = std::dynamic_pointer_cast<TwDIYAnimationHeader>(refreshHeader(*scroll));
        ASSERT_TRUE(header);
    }

    // The X's top and left constraint constants and its uniform scale, within 1e-9.
    void expectX(CGFloat top, CGFloat left, CGFloat scale, const std::string& when)
    {
        EXPECT_NEAR(header->animationXTop()->constant(), top, 1e-9) << when;
        EXPECT_NEAR(header->animationXLeft()->constant(), left, 1e-9) << when;
        EXPECT_NEAR(header->animationX()->transform().scaleX(), scale, 1e-9) << when;
        EXPECT_NEAR(header->animationX()->transform().scaleY(), scale, 1e-9) << when;
        // Where the constraints put the X in the header.
        EXPECT_EQ(header->animationX()->frame(), CGRectMake(left, top, 50, 50)) << when;
    }
    // The sun's current angle in radians, read from its transform.
    CGFloat sunTurn() const { return header->animationSun()->transform().rotation(); }
    // True while a spin animation is attached under kSpinKey.
    bool spinning() const { return header->animationSun()->layer().animationForKey(TwDIYAnimationHeader::kSpinKey) != nullptr; }

    std::shared_ptr<TestMiscViewController> screen;
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<TwDIYAnimationHeader> header;
};

TEST_F(MiscScreenTest, TheHeaderFollowsThePullAndSpinsOnlyOncePulledFarEnough)
{
    // The header is 70 points high, so a pull of 70 is 100 percent.
    EXPECT_EQ(header->frame().height(), 70);
    EXPECT_TRUE(header->clipsToBounds());
    EXPECT_EQ(header->animationSun()->frame(), CGRectMake(5, 5, 50, 50));
    expectX(-50, 100, 1, "at rest");

    ASSERT_TRUE(scroll->beginDragging());
    // 35 of 70 points gives 0.5. The sun turns 0.5 × 2π = π. The X moves from its rest top -50 and
    // left 100 by 0.5 × 50 each, to -25 and 125, and scales by 0.5² = 0.25.
    scroll->moveDragBy({ 0, 35 });
    EXPECT_DOUBLE_EQ(header->pullingPercent(), 0.5);
    EXPECT_NEAR(sunTurn(), std::numbers::pi, 1e-9);
    expectX(-25, 125, 0.25, "half pulled");
    EXPECT_FALSE(spinning());
    EXPECT_NE(device->render().find("(sun: turned 180° | X: top -25 left 125 scale 0.25)"), std::string::npos) << device->render();

    // At 70 points (percent 1) the X is at top 0, left 150, scale 1, and the sun has made a full
    // turn. Being pulled exactly by its height is not yet past the threshold, so the state stays
    // Idle.
    scroll->moveDragBy({ 0, 35 });
    expectX(0, 150, 1, "pulled by its height");
    EXPECT_NEAR(std::cos(sunTurn()), 1, 1e-9) << "one full turn";
    EXPECT_EQ(header->state(), RefreshStateIdle);

    // 84 of 70 points gives 1.2, which enters Pulling and starts the spin. The X goes on past its
    // mark: top 0.2 × 50 = 10, left 100 + 1.2 × 50 = 160, scale 1.2² = 1.44.
    scroll->moveDragBy({ 0, 14 });
    ASSERT_EQ(header->state(), RefreshStatePulling);
    ASSERT_TRUE(spinning());
    auto spin = header->animationSun()->layer().animationForKey(TwDIYAnimationHeader::kSpinKey);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_EQ(spin->toValue, kTwoPi);
    // With no fromValue, the spin starts from the angle the sun already has.
    EXPECT_FALSE(spin->fromValue) << "from the angle the sun has";
    EXPECT_EQ(spin->duration, 0.9);
    EXPECT_TRUE(std::isinf(spin->repeatCount));
    EXPECT_FALSE(spin->autoreverses);
    EXPECT_EQ(spin->timingFunction, CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear));
    expectX(0.2 * 50, 1.2 * 50 + 100, 1.44, "pulled past it");

    // Let go: the refresh logs "2", spins on, and the pull no longer moves anything.
    auto lines = consoleLines([&] {
        scroll->endDragging();
        RunLoop::main().runPending();
    });
    EXPECT_EQ(lines, (std::vector<std::string> { "2" }));
    ASSERT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_TRUE(spinning());
    // While refreshing, a new percent leaves the X where the pull of 1.2 put it.
    header->setPullingPercent(0.3);
    expectX(10, 160, 1.44, "while refreshing");

    // A second later the refresh ends: no spin, the X back at rest at full size; the content
    // going back scales it again.
    RunLoop::main().advance(TestMiscViewController::kEndRefreshDelay);
    ASSERT_EQ(header->state(), RefreshStateIdle);
    EXPECT_FALSE(spinning());
    expectX(-50, 100, 1, "idle again");
    // The content springs back to offset 0, so the percent falls to 0 and the scale to 0² = 0. At
    // the start the X had scale 1 only because no pull had set it yet.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_NEAR(header->animationX()->transform().scaleX(), 0, 1e-9);
}

// The spin starts only on entering Pulling, and a refresh begun in code skips that state.
TEST_F(MiscScreenTest, ARefreshStartedInCodeDoesNotSpinTheSun)
{
    header->beginRefreshing();
    RunLoop::main().advance(0.5);
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_FALSE(spinning());
    // The test relies on the refresh ending within 1.5 s of beginRefreshing.
    RunLoop::main().advance(1);
    EXPECT_EQ(header->state(), RefreshStateIdle);
}

TEST_F(MiscScreenTest, TheEndOfTheContentLoadsMoreAndEndsASecondLater)
{
    auto footer = std::dynamic_pointer_cast<LoadMoreNormalFooter>(loadMoreFooter(*scroll));
    ASSERT_TRUE(footer);
    // A failing ASSERT inside the lambda returns only from the lambda, so the capture is still
    // closed.
    std::vector<std::string> lines = consoleLines([&] {
        ASSERT_TRUE(device->execute("scroll end ibS").ok);
        RunLoop::main().runPending();
    });
    // The load-more action logs "1", while the header's refresh logs "2".
    EXPECT_EQ(lines, (std::vector<std::string> { "1" }));
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    RunLoop::main().advance(1);
    EXPECT_EQ(footer->state(), RefreshStateIdle);
}

TEST_F(MiscScreenTest, TheRestOfTheScreen)
{
    // A tab view without pages.
    auto tab = screen->ibT();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->controllers().empty());
    EXPECT_EQ(tab->selector()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(tab->containner()->numberOfItemsInSection(0), 0);
    // The scroll view makes room for the keyboard and puts it away on a drag.
    EXPECT_EQ(scroll->keyboardDismissMode(), UIScrollViewKeyboardDismissModeOnDrag);
    // The placeholder shows while the image loads (or when it cannot).
    ASSERT_TRUE(screen->ibImg());
    ASSERT_TRUE(screen->ibImg()->image());
    EXPECT_EQ(screen->ibImg()->image(), UIImage::imageNamed("img"));

    // These taps only have to be accepted; nothing they do is checked.
    EXPECT_TRUE(device->execute("tap btnLogin").ok);
    EXPECT_TRUE(device->execute("tap btn1").ok);

    // Each scan has a service of its own, presenting the reader; its text goes nowhere.
    ASSERT_TRUE(device->execute("tap 扫一扫").ok);
    auto first = screen->zbar();
    ASSERT_TRUE(first);
    // The reader is presented one second later.
    RunLoop::main().advance(1);
    EXPECT_TRUE(navigation->presentedViewController());
    ASSERT_TRUE(device->execute("scan cancel").ok);
    RunLoop::main().advance(1);
    ASSERT_TRUE(device->execute("tap 扫一扫").ok);
    // A second tap makes a new service instead of reusing the first one.
    EXPECT_NE(screen->zbar(), first);
}

struct TwDIYAnimationHeaderTest : KitTest { };

TEST_F(TwDIYAnimationHeaderTest, TheSunIsARedCircleCrossedByALine)
{
    // No refreshing block is needed, because only the sun image is drawn.
    auto header = RefreshHeader::headerWithRefreshingBlock<TwDIYAnimationHeader>(nullptr);
    auto sun = header->imageSun();
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->size(), (CGSize { 50, 50 }));
    EXPECT_EQ(sun->scale(), 2);
    EXPECT_NE(header->imageSun(), sun) << "drawn anew";
    auto pixel = [&](double x, double y) {
        // At scale 2, point (x, y) is pixel (2x, 2y), and each pixel is 4 bytes in RGBA. For
        // example, (25, 25) reads bytes from (50 × pixelWidth + 50) × 4.
        const auto* p = &sun->pixels()[(static_cast<size_t>(y * 2) * sun->pixelWidth() + static_cast<size_t>(x * 2)) * 4];
        return std::vector<int> { p[0], p[1], p[2], p[3] };
    };
    const std::vector<int> red { 255, 0, 0, 255 }, clear { 0, 0, 0, 0 };
    EXPECT_EQ(pixel(25, 25), red) << "the line through the centre";
    // Red at y 24.6 and clear at y 27 place the line's edges between those rows.
    EXPECT_EQ(pixel(5, 24.6), red);
    EXPECT_EQ(pixel(25, 0.1), red) << "the top of the circle, half of its line inside";
    EXPECT_EQ(pixel(0.1, 25), red);
    EXPECT_EQ(pixel(25, 12), clear) << "inside the circle, off the line";
    EXPECT_EQ(pixel(1, 1), clear) << "the corner, outside the circle";
    EXPECT_EQ(pixel(25, 27), clear);
}

// Covers refused commands, a push onto the existing stack, and opening with no navigation stack at
// all.
TEST_F(TestScreensTest, OpenShowsAStoryboardsScreenOrSaysWhyNot)
{
    struct Case {
        std::string line;
        std::string answer;
    };
    const Case refused[] = {
        { "open Nope TestMainViewController", "there is no storyboard 'Nope'" },
        { "open Test Nope", "the storyboard 'Test' has no screen 'Nope'" },
        { "open Test", "usage: open <storyboard> <identifier>" },
    };
    for (auto& c : refused) {
        auto result = device->execute(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_EQ(result.message, c.answer) << c.line;
    }
    // A refused command only returns its message. The message after << is built only on failure,
    // so front() is not read when errors is empty.
    EXPECT_TRUE(errors.empty()) << "answered once, not reported as a fault too: " << errors.front();
    // The refused commands pushed nothing, so only the plain root is on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Pushed on the stack, with a way back.
    ASSERT_TRUE(device->execute("open Test TestNet").ok);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(device->execute("expect TestNet page").ok);
    EXPECT_TRUE(device->execute("back").ok);

    // With no navigation stack, the screen becomes the root in one of its own.
    window->setRootViewController(UIViewController::make());
    ASSERT_TRUE(device->execute("open Test TestMiscViewController").ok);
    auto root = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestMiscViewController>(root->topViewController()));
    EXPECT_NE(device->execute("help").message.find("open <storyboard> <identifier>"), std::string::npos);
}

} // namespace
