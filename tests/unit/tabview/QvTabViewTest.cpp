#include "KitTest.h"

#include "QvKit/QvTabView.h"
#include "QvKit/QvTabViewContainnerCell.h"
#include "QvKit/QvTabViewSelectorCell.h"

#include "foundation/NSObject.h"
#include "foundation/RunLoop.h"
#include "ui/UIApplication.h"
#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIEventDelivery.h"
#include "ui/UILabel.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A tab view 320 × 300 on a shown screen, with pages of the storyboard "Test".
struct QvTabViewTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        setProgrammingErrorHandler([this](const std::string& message) { errors.push_back(message); });
        window->makeKeyAndVisible();
        window->setRootViewController(host);
    }
    void TearDown() override
    {
        setProgrammingErrorHandler(nullptr);
        KitTest::TearDown();
    }

    // Titles "t0", "t1", ... over the pages TestNet, Test2, Test2, Test1, TestNet, ...
    void show(size_t pages)
    {
        static const char* scenes[] = { "TestNet", "Test2", "Test2", "Test1" };
        std::vector<QvTabViewItem> items;
        for (size_t i = 0; i < pages; ++i)
            items.push_back({ "t" + std::to_string(i), "Test", scenes[i % 4] });
        tab->setContents(items);
        tab->reload(host);
        host->view()->addSubview(tab);
    }

    // The positions of the titles on screen that show the mark, with the check that a marked
    // title is orange and an unmarked one black.
    std::vector<long> markedTitles()
    {
        std::vector<long> marked;
        for (auto& path : tab->selector()->indexPathsForVisibleItems()) {
            auto cell = std::dynamic_pointer_cast<QvTabViewSelectorCell>(tab->selector()->cellForItemAtIndexPath(path));
            EXPECT_EQ(cell->labelTitle()->textColor(),
                cell->theOne() ? QvTabViewSelectorCell::markColor() : UIColor::blackColor()) << path.item();
            if (cell->theOne())
                marked.push_back(path.item());
        }
        return marked;
    }

    std::shared_ptr<QvTabViewSelectorCell> title(long item)
    {
        return std::dynamic_pointer_cast<QvTabViewSelectorCell>(
            tab->selector()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }

    // Runs the clock frame by frame until the strips are at rest, noting every change of index.
    std::vector<std::int64_t> indexesUntilSettled(std::vector<std::int64_t> seen)
    {
        for (int frame = 0; frame < 120; ++frame) {
            RunLoop::main().advance(1.0 / 60);
            if (tab->index() != seen.back())
                seen.push_back(tab->index());
            EXPECT_EQ(markedTitles(), (std::vector<long> { static_cast<long>(tab->index()) })) << "frame " << frame;
        }
        return seen;
    }

    std::shared_ptr<UIWindow> window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 568));
    std::shared_ptr<UIViewController> host = UIViewController::make();
    std::shared_ptr<QvTabView> tab = UIView::make<QvTabView>(CGRectMake(0, 64, 320, 300));
    std::vector<std::string> errors;
};

TEST_F(QvTabViewTest, ThePageMoreThanHalfShownIsSelected)
{
    show(4);
    struct Case {
        CGFloat x;
        std::int64_t index;
    };
    // Exactly half a page stays with the lower page, and the remainder counts whole points.
    const Case cases[] = { { 0, 0 }, { 160, 0 }, { 160.9, 0 }, { 161, 1 }, { 480, 1 }, { 481, 2 }, { -10, 0 }, { 960, 3 } };
    for (auto& c : cases) {
        tab->containner()->setContentOffset({ 7, 0 });
        tab->containner()->setContentOffset({ c.x, 0 });
        EXPECT_EQ(tab->index(), c.index) << "offset " << c.x;
        EXPECT_EQ(markedTitles(), (std::vector<long> { static_cast<long>(c.index) })) << "offset " << c.x;
        EXPECT_EQ(QvTabView::indexForOffset(c.x, 320), c.index) << "offset " << c.x;
    }
    // The tab view's width counts, not the strip's; none at all selects nothing.
    EXPECT_EQ(QvTabView::indexForOffset(161, 160.5), 1);
    EXPECT_EQ(QvTabView::indexForOffset(161, 0), std::nullopt);
    EXPECT_EQ(QvTabView::indexForOffset(161, 0.5), std::nullopt);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(QvTabViewTest, ATapOnAFarTitleMarksItThenTheMarkWalksWithThePages)
{
    show(4);
    ASSERT_EQ(markedTitles(), (std::vector<long> { 0 }));
    auto fourth = title(3);
    ASSERT_TRUE(fourth);
    ASSERT_TRUE(deliverTap(fourth));
    EXPECT_EQ(tab->index(), 3);
    EXPECT_EQ(markedTitles(), (std::vector<long> { 3 })) << "marked at once";

    // As the pages slide, the page of which more than half shows holds the mark.
    EXPECT_EQ(indexesUntilSettled({ 3 }), (std::vector<std::int64_t> { 3, 0, 1, 2, 3 }));
    EXPECT_EQ(tab->containner()->contentOffset().x, 960);
    // The titles followed as far as they scroll (four titles of 100 in a strip of 320).
    EXPECT_EQ(tab->selector()->contentOffset().x, 80);
    EXPECT_EQ(tab->getSelectedController(), tab->controllers()[3]);

    // A tap on the title already selected moves nothing.
    ASSERT_TRUE(deliverTap(title(3)));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(tab->containner()->contentOffset().x, 960);
    EXPECT_EQ(markedTitles(), (std::vector<long> { 3 }));
}

TEST_F(QvTabViewTest, SetIndexScrollsThePagesAndTheTitlesOnlyFollowThem)
{
    show(8);
    tab->setIndex(2);
    EXPECT_EQ(markedTitles(), (std::vector<long> { 2 }));
    EXPECT_FALSE(title(0)->theOne());
    EXPECT_EQ(tab->selector()->contentOffset().x, 0) << "the step itself leaves the titles";
    RunLoop::main().advance(1.0 / 60);
    EXPECT_EQ(tab->index(), 0) << "the pages have only begun to move";
    EXPECT_EQ(indexesUntilSettled({ 0 }), (std::vector<std::int64_t> { 0, 1, 2 }));
    EXPECT_EQ(tab->containner()->contentOffset().x, 640);
    EXPECT_EQ(tab->selector()->contentOffset().x, 200);

    // Paging by hand: a drag past half a page settles on the next page.
    tab->containner()->dragBy({ -170, 0 });
    RunLoop::main().advance(0.5);
    EXPECT_EQ(tab->index(), 3);
    EXPECT_EQ(tab->containner()->contentOffset().x, 960);

    // The selected title scrolled out of its strip and back shows the mark again.
    tab->selector()->setContentOffset({ 480, 0 });
    EXPECT_FALSE(title(3));
    tab->selector()->setContentOffset({ 0, 0 });
    EXPECT_EQ(markedTitles(), (std::vector<long> { 3 }));
}

TEST_F(QvTabViewTest, PagesAreScreensOfTheirStoryboardShownInTheirCells)
{
    show(4);
    ASSERT_EQ(tab->controllers().size(), 4u);
    EXPECT_EQ(tab->index(), 0);
    // Two screens of one scene are two screens.
    EXPECT_NE(tab->controllers()[1], tab->controllers()[2]);
    for (size_t i = 0; i < 4; ++i) {
        auto& page = tab->controllers()[i];
        EXPECT_EQ(page->parentViewController(), host) << i;
        EXPECT_TRUE(page->isViewLoaded()) << i;
        EXPECT_EQ(page->view()->tag(), static_cast<long>(i));
        EXPECT_EQ(tab->getControllerWithIndex(static_cast<std::int64_t>(i)), page);
    }
    EXPECT_EQ(tab->getControllerWithIndex(-1), nullptr);
    EXPECT_EQ(tab->getControllerWithIndex(4), nullptr);

    // Titles 100 × 40 whatever their length; pages the tab view's width and its height less 40.
    EXPECT_EQ(tab->selector()->frame(), CGRectMake(0, 0, 320, 40));
    EXPECT_EQ(tab->containner()->frame(), CGRectMake(0, 40, 320, 260));
    EXPECT_EQ(title(1)->frame(), CGRectMake(100, 0, 100, 40));
    EXPECT_EQ(title(1)->title(), "t1");
    EXPECT_EQ(title(1)->viewLine()->frame(), CGRectMake(0, 36, 100, 4));
    auto cell = tab->containner()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 260));
    EXPECT_EQ(tab->controllers()[0]->view()->superview(), cell);
    EXPECT_EQ(tab->controllers()[0]->view()->frame(), CGRectMake(0, 0, 320, 260));

    // Paged along and back, every page shows in the cell at its place, on top.
    for (long page : { 2L, 3L, 0L, 1L }) {
        tab->containner()->setContentOffset({ 320.0 * page, 0 });
        auto shown = tab->containner()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(page, 0));
        ASSERT_TRUE(shown) << page;
        EXPECT_EQ(shown->subviews().back(), tab->controllers()[page]->view()) << page;
        EXPECT_EQ(tab->controllers()[page]->view()->frame(), CGRectMake(0, 0, 320, 260)) << page;
    }

    // A reload makes new screens; the earlier ones stay children of their host.
    auto first = tab->controllers()[0];
    tab->setIndex(2);
    tab->reload(host);
    EXPECT_EQ(tab->index(), 0);
    EXPECT_NE(tab->controllers()[0], first);
    EXPECT_EQ(host->childViewControllers().size(), 8u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(QvTabViewTest, WithoutContentsBothStripsAreEmpty)
{
    show(0);
    EXPECT_EQ(tab->controllers().size(), 0u);
    EXPECT_EQ(tab->index(), 0);
    EXPECT_EQ(tab->getSelectedController(), nullptr);
    EXPECT_EQ(tab->selector()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(tab->containner()->numberOfItemsInSection(0), 0);
    // Selecting a page that does not exist marks and scrolls nothing.
    tab->setSelectedIndex(2, true, true);
    EXPECT_EQ(tab->index(), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(QvTabViewTest, AnIndexPastTheLastPageScrollsToNoTitle)
{
    show(4);
    // A bounce beyond the last page.
    tab->containner()->setContentOffset({ 1150, 0 });
    EXPECT_EQ(tab->index(), 4);
    EXPECT_EQ(markedTitles(), (std::vector<long> {}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(QvTabViewTest, AnotherCollectionViewGetsNothing)
{
    show(4);
    auto other = UICollectionView::initWithFrame(CGRectMake(0, 0, 100, 100), UICollectionViewFlowLayout::make());
    EXPECT_EQ(tab->numberOfItemsInSection(*other, 0), 0);
    EXPECT_EQ(tab->cellForItemAtIndexPath(*other, NSIndexPath::indexPathForItem(0, 0)), nullptr);
    EXPECT_EQ(tab->sizeForItemAtIndexPath(*other, *other->collectionViewLayout(), NSIndexPath::indexPathForItem(0, 0)),
        CGSize {});
}

TEST_F(QvTabViewTest, APageWhoseScreenDoesNotExistStaysEmpty)
{
    tab->setContents({ { "t0", "Test", "TestNet" }, { "gone", "Test", "NoSuchScene" }, { "none", "NoSuchStoryboard", "X" } });
    tab->reload(host);
    host->view()->addSubview(tab);
    ASSERT_EQ(tab->controllers().size(), 3u);
    EXPECT_EQ(tab->getControllerWithIndex(1), nullptr);
    EXPECT_EQ(tab->getControllerWithIndex(2), nullptr);
    EXPECT_EQ(errors.size(), 2u) << "each missing screen is reported";
    tab->containner()->setContentOffset({ 640, 0 });
    auto cell = tab->containner()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(tab->index(), 2);
}

} // namespace
