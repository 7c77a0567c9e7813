/*
 * Tests UIScrollView on its own: drawing and taps limited to the visible rect, animated scrolls
 * stepped by the run loop, drags that bounce back into range, and paging. The fixture puts a
 * 200-high scroll view at y 100 in the window, over ten 100-high buttons that record their taps. A
 * ScrollRecorder delegate collects every reported offset and event, so tests can check both where
 * the content ended and what was said on the way.
 */
#include "ListTesting.h"

#include "device/ScreenRenderer.h"
#include "ui/UIButton.h"
#include "ui/UIEventDelivery.h"
#include "ui/UIScrollView.h"

#include <algorithm>

namespace {

// A 200-high scroll view at y 100 over ten 100-high buttons "row 0" ... "row 9".
struct ScrollViewTest : ListTest {
    void SetUp() override
    {
        ListTest::SetUp();
        window->addSubview(scroll);
        scroll->setContentSize({ 320, 1000 });
        scroll->setDelegate(recorder);
        for (int i = 0; i < 10; ++i) {
            auto row = UIButton::buttonWithType(UIButtonTypeCustom);
            row->setFrame(CGRectMake(0, 100 * i, 320, 100));
            row->setTitle("row " + std::to_string(i), UIControlStateNormal);
            // The target is null and the action is a lambda that records the row's number on
            // touch-up inside.
            row->addTarget(nullptr, [this, i](auto&) { taps.push_back(i); }, UIControlEventTouchUpInside);
            scroll->addSubview(row);
            rows.push_back(row);
        }
    }
    // The non-empty texts of the views the renderer counts as visible in the window, in the
    // renderer's order.
    std::vector<std::string> drawn()
    {
        std::vector<std::string> texts;
        for (auto& view : ScreenRenderer::visibleViews(window)) {
            if (!view->visibleText().empty())
                texts.push_back(view->visibleText());
        }
        return texts;
    }

    std::shared_ptr<UIScrollView> scroll = UIView::make<UIScrollView>(CGRectMake(0, 100, 320, 200));
    std::shared_ptr<ScrollRecorder> recorder = std::make_shared<ScrollRecorder>();
    std::vector<std::shared_ptr<UIButton>> rows;
    std::vector<int> taps;
};

TEST_F(ScrollViewTest, WhatLiesOutsideTheVisibleRectIsNeitherDrawnNorTappable)
{
    // At offset 0 the view shows content 0 to 200, which is rows 0 and 1. The scroll view blocks
    // the tap on row 2.
    EXPECT_EQ(drawn(), (std::vector<std::string> { "row 0", "row 1" }));
    EXPECT_EQ(viewBlockingTap(rows[2]), scroll);
    EXPECT_FALSE(deliverTap(rows[2]));

    scroll->setContentOffset({ 0, 150 });
    // At offset 150 the visible content is 150 to 350, which touches rows 1, 2 and 3. Row 1 starts
    // at content y 100, so in the root it is at 100 + 100 - 150 = 50.
    EXPECT_EQ(drawn(), (std::vector<std::string> { "row 1", "row 2", "row 3" }));
    EXPECT_EQ(rows[1]->frameInRoot(), CGRectMake(0, 50, 320, 100));
    // Only the lower half of row 1 shows; the tap lands there.
    EXPECT_EQ(rows[1]->visibleRectInRoot(), CGRectMake(0, 100, 320, 50));
    EXPECT_TRUE(deliverTap(rows[1]));
    EXPECT_TRUE(deliverTap(rows[3]));
    EXPECT_FALSE(deliverTap(rows[0]));
    EXPECT_FALSE(deliverTap(rows[4]));
    EXPECT_EQ(taps, (std::vector<int> { 1, 3 }));

    // A scroll view that does not clip moves its content but hides nothing.
    scroll->setClipsToBounds(false);
    EXPECT_EQ(drawn().size(), 10u);
    // Without clipping nothing is hidden, and the offset still moves content: row 9, at content y
    // 900, lands at 100 + 900 - 150 = 850.
    EXPECT_EQ(rows[9]->frameInRoot(), CGRectMake(0, 850, 320, 100));
}

TEST_F(ScrollViewTest, AnAnimatedScrollReportsItsStepsOnTheRunLoopClock)
{
    scroll->setContentOffset({ 0, 600 }, true);
    EXPECT_EQ(scroll->contentOffset(), (CGPoint { 0, 0 })) << "nothing moves before the clock does";
    RunLoop::main().advance(0.15);
    // After 0.15 seconds the recorder must already hold several steps, and the last must lie
    // strictly between 0 and 600.
    auto midway = recorder->offsets;
    ASSERT_GE(midway.size(), 5u);
    EXPECT_GT(midway.back().y, 0);
    EXPECT_LT(midway.back().y, 600);
    settle();
    auto& offsets = recorder->offsets;
    EXPECT_GE(offsets.size(), 10u);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end(), [](auto& a, auto& b) { return a.y < b.y; }));
    EXPECT_EQ(offsets.back(), (CGPoint { 0, 600 }));
    EXPECT_EQ(recorder->events, std::vector<std::string> { "didEndScrollingAnimation" });
    size_t reports = offsets.size();
    RunLoop::main().advance(1);
    EXPECT_EQ(offsets.size(), reports) << "the animation has ended";

    // A finger on the content stops an animation where it is.
    scroll->setContentOffset({ 0, 0 }, true);
    RunLoop::main().advance(0.1);
    scroll->beginDragging();
    CGPoint stopped = scroll->contentOffset();
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), stopped);
}

TEST_F(ScrollViewTest, ADragMovesInStepsAndTheContentSettlesBackIntoRange)
{
    // Each case drags in two equal halves. Content 1000 high in a 200-high view gives offsets 0 to
    // 800. Pulling 120 from 0 reaches -120 and settles back to 0. Pushing 200 from 700 reaches 900
    // and settles to 800. Moving 50 from 300 ends at 350 and stays there.
    struct Case {
        const char* name;
        CGFloat from, pull;
        CGFloat restsAt;
    };
    for (auto c : std::vector<Case> {
             { "pulled down past the top", 0, 120, 0 },
             { "pushed up past the end", 700, -200, 800 },
             { "moved within range", 300, -50, 350 },
         }) {
        scroll->setContentOffset({ 0, c.from });
        recorder->offsets.clear();
        recorder->events.clear();
        ASSERT_TRUE(scroll->beginDragging());
        EXPECT_TRUE(scroll->isDragging());
        scroll->moveDragBy({ 0, c.pull / 2 });
        scroll->moveDragBy({ 0, c.pull / 2 });
        EXPECT_EQ(scroll->contentOffset().y, c.from - c.pull) << c.name;
        scroll->endDragging();
        // Only a drag that ends out of range decelerates; an in-range drag reports a plain
        // didEndDragging and no didEndDecelerating.
        bool settles = c.restsAt != c.from - c.pull;
        EXPECT_EQ(scroll->isDecelerating(), settles) << c.name;
        settle();
        EXPECT_EQ(scroll->contentOffset().y, c.restsAt) << c.name;
        std::vector<std::string> expected { "willBeginDragging", settles ? "didEndDragging(decelerate)" : "didEndDragging" };
        if (settles)
            expected.push_back("didEndDecelerating");
        EXPECT_EQ(recorder->events, expected) << c.name;
    }

    scroll->setScrollEnabled(false);
    EXPECT_FALSE(scroll->beginDragging());
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNearestPage)
{
    // A 320-wide view over 1280 points gives four pages, at 0, 320, 640 and 960.
    auto pages = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 100));
    window->addSubview(pages);
    pages->setPagingEnabled(true);
    pages->setContentSize({ 1280, 100 });
    struct Case {
        CGFloat from, drag, page;
    };
    // A negative drag raises the offset. 0 - -200 = 200 is past half a page (160), so it settles
    // on 320. 420 settles back to 320. 150 is under 160, so it settles on 0. 1260 is past the end,
    // so it settles on 960.
    for (auto c : std::vector<Case> { { 0, -200, 320 }, { 320, -100, 320 }, { 320, 170, 0 }, { 960, -300, 960 } }) {
        pages->setContentOffset({ c.from, 0 });
        pages->dragBy({ c.drag, 0 });
        settle();
        EXPECT_EQ(pages->contentOffset().x, c.page) << "from " << c.from << " by " << c.drag;
    }
}

} // namespace
