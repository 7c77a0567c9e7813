/*
 * Tests the pull-to-refresh header and the load-more footer on a plain scroll view. Simulated
 * drags and the main run loop's clock drive them. The fixture sets the content size first, then
 * attaches a header and a footer whose refreshing blocks only bump a counter, so the counts show
 * how often a block really ran. Blocks run on a later run-loop turn, so tests call runPending
 * before counting and settle to let an offset animation finish. DrawnHeader stands in for an
 * application's own header and records the pull fractions and state changes the base class hands
 * it.
 */
#include "ListTesting.h"

#include "services/refresh/LoadMoreNormalFooter.h"
#include "services/refresh/RefreshNormalHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"

#include <cmath>
#include <map>

namespace {

// A 480-high scroll view over 1000 points of content, with a header and a footer that count
// their refreshes.
struct RefreshTest : ListTest {
    void SetUp() override
    {
        ListTest::SetUp();
        window->addSubview(scroll);
        // The size is set before the footer is attached; the footer is then expected to sit at y
        // 1000, just below the content.
        scroll->setContentSize({ 320, 1000 });
        header = RefreshNormalHeader::headerWithRefreshingBlock([this] { ++refreshes; });
        header->lastUpdatedTimeLabel()->setHidden(true);
        setRefreshHeader(*scroll, header);
        footer = LoadMoreNormalFooter::footerWithRefreshingBlock([this] { ++loads; });
        setLoadMoreFooter(*scroll, footer);
    }
    // One whole drag that leaves the offset at y. The move is the current offset minus y, because
    // a positive move pulls the content down and lowers the offset: from 0 to -30 it moves by +30.
    // runPending lets a block started by the release run before the caller counts.
    void dragTo(CGFloat y)
    {
        scroll->beginDragging();
        scroll->moveDragBy({ 0, scroll->contentOffset().y - y });
        scroll->endDragging();
        RunLoop::main().runPending();
    }

    std::shared_ptr<UIScrollView> scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<RefreshNormalHeader> header;
    std::shared_ptr<LoadMoreNormalFooter> footer;
    int refreshes { 0 };
    int loads { 0 };
};

TEST_F(RefreshTest, PullingPastTheHeaderAndLettingGoRefreshesOnceUntilItEnds)
{
    CGFloat height = RefreshHeader::kHeaderHeight;
    EXPECT_EQ(header->frame(), CGRectMake(0, -height, 320, height));
    EXPECT_FALSE(header->isVisibleInTree()) << "above the content, out of sight";

    scroll->beginDragging();
    scroll->moveDragBy({ 0, height / 2 });
    // The content is pulled down by half the header's height, so the fraction is 0.5 while the
    // state stays idle.
    EXPECT_DOUBLE_EQ(header->pullingPercent(), 0.5);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_TRUE(header->stateLabel()->isVisibleInTree());
    // The two moves add up to the header's height plus one point, just past the threshold, so the
    // state turns to pulling.
    scroll->moveDragBy({ 0, height / 2 + 1 });
    EXPECT_EQ(header->state(), RefreshStatePulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    scroll->endDragging();
    // Letting go past the threshold starts refreshing, and the top inset grows by the header's
    // height to keep it in view.
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_EQ(scroll->contentInset().top, height);
    EXPECT_EQ(refreshes, 0) << "the block runs after the current turn";
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 1);
    settle();
    EXPECT_EQ(scroll->contentOffset().y, -height) << "the header stays in view while refreshing";

    // A second begin and a further pull while a refresh already runs must not start another block.
    header->beginRefreshing();
    dragTo(-2 * height);
    settle();
    EXPECT_EQ(refreshes, 1) << "no second refresh while one runs";

    // Ending gives the inset back; the content then animates back to 0, and a last-updated time is
    // recorded.
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(scroll->contentInset().top, 0);
    settle();
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(header->pullingPercent(), 0);
    EXPECT_TRUE(header->lastUpdatedTime());
}

TEST_F(RefreshTest, ABeginWhileARefreshRunsOrWaitsToStartRunsNoSecondBlock)
{
    header->beginRefreshing();
    header->beginRefreshing();
    RunLoop::main().runPending();
    header->beginRefreshing();
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 1);

    // Ended and begun again before its block ran: the block runs once, for the later refresh.
    header->endRefreshing();
    header->beginRefreshing();
    header->endRefreshing();
    header->beginRefreshing();
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 2);

    // Ended before its turn came, a refresh runs no block.
    header->endRefreshing();
    header->beginRefreshing();
    header->endRefreshing();
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshTest, ARefreshBegunFromCodeThatEndsBeforeTheContentCameDownLeavesItAtTheTop)
{
    header->beginRefreshing();
    RunLoop::main().runPending();
    // The reply comes before the first step of the move down to the header.
    header->endRefreshing();
    settle();
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(scroll->contentInset().top, 0);

    // Halfway down, likewise.
    header->beginRefreshing();
    // Half the animation time leaves the content partway down the header, which the negative
    // offset confirms.
    RunLoop::main().advance(UIScrollView::kScrollAnimationDuration / 2);
    EXPECT_LT(scroll->contentOffset().y, 0);
    header->endRefreshing();
    settle();
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(RefreshTest, LoadMoreStartsWhenTheEndComesIntoViewAndNotWhileHidden)
{
    CGFloat height = LoadMoreFooter::kFooterHeight;
    EXPECT_EQ(footer->frame(), CGRectMake(0, 1000, 320, height));
    // A shown footer adds its own height to the bottom inset, so it can be scrolled fully into
    // view.
    EXPECT_EQ(scroll->contentInset().bottom, height);

    footer->setHidden(true);
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    // While hidden, the footer adds no inset, so this drag stops at the content's end with the
    // footer outside the scrollable range.
    dragTo(scroll->maximumContentOffset().y);
    footer->setHidden(false);
    RunLoop::main().runPending();
    EXPECT_EQ(loads, 0) << "neither hidden nor shown again starts it";

    // Shown again, the footer restores its inset, so moving half its height past the old end
    // brings only half of it into view.
    dragTo(scroll->contentOffset().y + height / 2);
    EXPECT_EQ(loads, 0) << "half in view";
    dragTo(scroll->maximumContentOffset().y);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载更多的数据…");

    // More content moves the footer below it; no more data stops it starting.
    footer->endRefreshing();
    scroll->setContentSize({ 320, 1500 });
    EXPECT_EQ(footer->frame().y(), 1500);
    footer->endRefreshingWithNoMoreData();
    dragTo(scroll->maximumContentOffset().y);
    EXPECT_EQ(loads, 1);
    footer->resetNoMoreData();
    // Moving 10 points off the end first makes the next drag a fresh arrival at the end; a drag to
    // where the content already is would move nothing.
    dragTo(scroll->maximumContentOffset().y - 10);
    dragTo(scroll->maximumContentOffset().y);
    EXPECT_EQ(loads, 2);

    // Content shorter than the view: letting go without pulling the content down loads.
    footer->endRefreshing();
    // At 200 points the content is shorter than the 480-point view, so the end is already in view.
    // Pulling down to -30 must not load, but pushing up to 20 does.
    scroll->setContentSize({ 320, 200 });
    dragTo(-30);
    EXPECT_EQ(loads, 2) << "pulled down";
    dragTo(20);
    EXPECT_EQ(loads, 3);

    // Taken away, the footer gives its inset back.
    setLoadMoreFooter(*scroll, nullptr);
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    EXPECT_FALSE(footer->superview());
}

// A header of the application's own: it hears its set-up, the pull fraction and the states.
class DrawnHeader : public RefreshHeader {
public:
    std::vector<std::string> heard;
    int setUps { 0 };

    // The base class stores the fraction first; it is then recorded as a whole percent, so 0.5 is
    // heard as "pull 50" and 1.1 as "pull 110".
    void setPullingPercent(CGFloat percent) override
    {
        RefreshHeader::setPullingPercent(percent);
        heard.push_back("pull " + std::to_string(static_cast<int>(std::lround(percent * 100))));
    }
    // Repeats are ignored, so heard lists only real changes, in the order the base class made
    // them.
    void setState(RefreshState state) override
    {
        if (state == this->state())
            return;
        RefreshHeader::setState(state);
        static const std::map<RefreshState, std::string> names {
            { RefreshStateIdle, "idle" }, { RefreshStatePulling, "pulling" }, { RefreshStateRefreshing, "refreshing" }
        };
        heard.push_back(names.at(state));
    }

protected:
    friend class UIView;
    // Protected, with UIView as friend, so the header is made only through the factory.
    DrawnHeader() = default;
    // The base set-up runs first, then the height is set to 70. Attaching the header places it
    // that height above the content, at y -70.
    void prepare() override
    {
        RefreshHeader::prepare();
        ++setUps;
        setFrame(CGRectMake(0, 0, frame().width(), 70));
    }
};

TEST_F(RefreshTest, AHeaderOfItsOwnHearsItsSetUpThePullAndTheStates)
{
    auto drawn = RefreshHeader::headerWithRefreshingBlock<DrawnHeader>([this] { ++refreshes; });
    setRefreshHeader(*scroll, drawn);
    EXPECT_EQ(drawn->setUps, 1);
    EXPECT_EQ(drawn->frame(), CGRectMake(0, -70, 320, 70));
    EXPECT_EQ(header->superview(), nullptr) << "the new header replaced the old";

    scroll->beginDragging();
    // The moves total 35 + 35 + 7 = 77 points of a 70-point header, so the fractions are 0.5, 1.0
    // and 1.1. Release then gives pulling and then refreshing.
    scroll->moveDragBy({ 0, 35 });
    scroll->moveDragBy({ 0, 35 });
    scroll->moveDragBy({ 0, 7 });
    scroll->endDragging();
    EXPECT_EQ(drawn->heard, (std::vector<std::string> { "pull 50", "pull 100", "pull 110", "pulling", "refreshing" }));

    drawn->heard.clear();
    settle();
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(drawn->heard.empty()) << "no pull fraction while refreshing";
    // Ending sets idle first; the fraction is then reported as the content returns, and it ends at
    // 0.
    drawn->endRefreshing();
    settle();
    ASSERT_GE(drawn->heard.size(), 3u);
    EXPECT_EQ(drawn->heard.front(), "idle");
    EXPECT_EQ(drawn->heard.back(), "pull 0") << "the fraction follows the content back";

    // Begun from code, the header refreshes without passing through pulling.
    drawn->heard.clear();
    drawn->beginRefreshing();
    EXPECT_EQ(drawn->heard, std::vector<std::string> { "refreshing" });
}

} // namespace
