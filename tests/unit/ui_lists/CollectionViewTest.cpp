/*
 * Tests collection views through two setups. The first is a storyboard-built menu whose flow
 * layout asks the screen's delegate for item sizes, header heights and insets. The test follows
 * the resulting frames, visibility while scrolling, and selection by taps. The second is a
 * horizontal paging strip whose scroll callback turns the offset into a page index, plus a title
 * strip that shows scroll-to-item clamping. Errors for missing items and unregistered identifiers
 * are read from the fixture's captured list.
 */
#include "ListTesting.h"

#include "ui/UICollectionView.h"
#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIEventDelivery.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardDefinition.h"

#include <cmath>

namespace {

// A menu like the home page's: a merchant header item, then sections of menu cells three to a
// row under a titled header, from storyboard prototypes.
class MenuCell : public UICollectionViewCell {
public:
    std::string className() const override { return "MenuCell"; }
    std::weak_ptr<UILabel> ibName;

protected:
    friend class UIView;
    using UICollectionViewCell::UICollectionViewCell;
};

class SectionHeader : public UICollectionReusableView {
public:
    std::string className() const override { return "SectionHeader"; }
    std::weak_ptr<UILabel> ibLabel;

protected:
    friend class UIView;
    using UICollectionReusableView::UICollectionReusableView;
};

class MenuScreen : public UIViewController, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::weak_ptr<UICollectionView> ibCollection;
    // Item counts of the menu sections, which start at section 1; section 0 is the single merchant
    // item added ahead of them.
    std::vector<long> sections { 6, 3 };
    std::vector<NSIndexPath> selected;

    // One more section than sections.size(), for the merchant item in section 0.
    long numberOfSectionsInCollectionView(UICollectionView&) override { return static_cast<long>(sections.size()) + 1; }
    // Section s above 0 reads sections[s - 1], e.g. section 2 has 3 items.
    long numberOfItemsInSection(UICollectionView&, long section) override { return section == 0 ? 1 : sections[section - 1]; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection, const NSIndexPath& indexPath) override
    {
        auto cell = std::dynamic_pointer_cast<MenuCell>(
            collection.dequeueReusableCellWithReuseIdentifier(indexPath.section == 0 ? "main" : "cell", indexPath));
        // Menu labels use the index path's description, e.g. "menu {1, 0}", which the on-screen
        // text check expects.
        cell->ibName.lock()->setText(indexPath.section == 0 ? "merchant" : "menu " + indexPath.description());
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collection,
        const std::string& kind, const NSIndexPath& indexPath) override
    {
        auto header = std::dynamic_pointer_cast<SectionHeader>(collection.dequeueReusableSupplementaryViewOfKind(kind, "header", indexPath));
        header->ibLabel.lock()->setText("section " + std::to_string(indexPath.section));
        return header;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collection, UICollectionViewLayout&, const NSIndexPath& indexPath) override
    {
        CGFloat width = collection.frame().width();
        // In a 320-point collection the merchant item is 320 by 220, and each menu item is 320 / 3
        // ≈ 106.67 wide, so three fit on a line.
        return indexPath.section == 0 ? CGSize { width, 220 } : CGSize { width / 3, 100 };
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collection, UICollectionViewLayout&, long section) override
    {
        // A zero-sized header for section 0 takes no vertical space, so section 1's header starts
        // right at y = 220.
        return section == 0 ? CGSize {} : CGSize { collection.frame().width(), 42 };
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long section) override
    {
        // Adds 10 points below each menu section, between its last line and the next header.
        return section == 0 ? UIEdgeInsets {} : UIEdgeInsets { 0, 0, 10, 0 };
    }
    // The merchant item can't be selected, so tapping it leaves the selection unchanged.
    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) override { return indexPath.section != 0; }
    void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) override { selected.push_back(indexPath); }
};

void layoutWithLabel(UIView& view, std::weak_ptr<UILabel>& outlet)
{
    // The 100-by-20 label is owned by the view it joins; the outlet only refers to it weakly.
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 100, 20));
    view.addSubview(label);
    outlet = label;
}

const UIStoryboardRegistration menuStoryboard("ListsMenuTest", [](UIStoryboardDefinition& storyboard) {
    storyboard
        .scene<MenuScreen>("Menu",
            [](MenuScreen& screen, const std::shared_ptr<UIView>& root) {
                auto layout = UICollectionViewFlowLayout::make();
                layout->setMinimumLineSpacing(0);
                layout->setMinimumInteritemSpacing(0);
                // A 320-by-568 collection, which sets the visible range of 0 to 568 the layout
                // test checks against.
                auto collection = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 568), layout);
                collection->setDataSource(screen.self<MenuScreen>());
                collection->setDelegate(screen.self<MenuScreen>());
                root->addSubview(collection);
                screen.ibCollection = collection;
            })
        .cellPrototype<MenuCell>("main", [](MenuCell& cell) { layoutWithLabel(*cell.contentView(), cell.ibName); })
        .cellPrototype<MenuCell>("cell", [](MenuCell& cell) { layoutWithLabel(*cell.contentView(), cell.ibName); })
        .supplementaryViewPrototype<SectionHeader>(UICollectionElementKindSectionHeader, "header",
            [](SectionHeader& header) { layoutWithLabel(header, header.ibLabel); });
});

using CollectionViewTest = ListTest;

TEST_F(CollectionViewTest, AFlowLayoutPlacesHeadersAndItemsInLinesFromStoryboardPrototypes)
{
    auto screen = std::dynamic_pointer_cast<MenuScreen>(
        UIStoryboard::storyboardWithName("ListsMenuTest")->instantiateViewControllerWithIdentifier("Menu"));
    ASSERT_TRUE(screen);
    window->addSubview(screen->view());
    auto collection = screen->ibCollection.lock();
    auto frameOf = [&](long item, long section) { return collection->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, section))->frame; };
    CGFloat third = 320.0 / 3;
    EXPECT_EQ(frameOf(0, 0), CGRectMake(0, 0, 320, 220));
    // Section 1 starts after the 220-point merchant item plus the 42-point header: 220 + 42 = 262.
    EXPECT_EQ(frameOf(0, 1), CGRectMake(0, 262, third, 100)) << "below the 42-point header";
    EXPECT_EQ(frameOf(2, 1), CGRectMake(2 * third, 262, third, 100));
    EXPECT_EQ(frameOf(3, 1), CGRectMake(0, 362, third, 100)) << "three to a line";
    // Two lines of section 1 end at 262 + 200 = 462, plus the 10-point inset and the 42-point
    // header gives 514.
    EXPECT_EQ(frameOf(0, 2), CGRectMake(0, 514, third, 100)) << "after the bottom inset and the next header";
    // Section 2's one line ends at 614, and its bottom inset makes the content 624 tall.
    EXPECT_EQ(collection->contentSize(), (CGSize { 320, 624 }));

    // On screen (0 to 568): the header item, section 1 with its header, and section 2's header and
    // first line, which begins above the bottom.
    EXPECT_EQ(textsIn(collection), (std::vector<std::string> { "merchant", "section 1", "menu {1, 0}", "menu {1, 1}", "menu {1, 2}",
                                       "menu {1, 3}", "menu {1, 4}", "menu {1, 5}", "section 2", "menu {2, 0}", "menu {2, 1}",
                                       "menu {2, 2}" }));
    // Headers aren't cells: the 12 texts above include two header labels, leaving 1 + 6 + 3 = 10
    // cells.
    EXPECT_EQ(collection->visibleCells().size(), 10u);
    collection->setContentOffset({ 0, 56 });
    // At offset 56 the view shows 56 to 624, and the merchant item (0 to 220) is still on screen.
    EXPECT_TRUE(collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    collection->setContentOffset({ 0, 56 + 220 });
    // At offset 276 the view starts below 220, so no cell is given for the merchant item.
    EXPECT_FALSE(collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))) << "scrolled away";

    // A tap selects when the delegate lets it.
    deliverTap(collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(4, 1))->contentView());
    collection->setContentOffset({ 0, 0 });
    // The merchant item's tap is refused by shouldSelect, so only {1, 4} ends up selected.
    deliverTap(collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_EQ(screen->selected, std::vector<NSIndexPath> { NSIndexPath::indexPathForItem(4, 1) });
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<NSIndexPath> { NSIndexPath::indexPathForItem(4, 1) });
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A horizontal strip of pages, and the index rule of a tab view that follows it.
class Pages : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    long count { 4 };
    std::vector<long> indexes;

    long numberOfItemsInSection(UICollectionView&, long) override { return count; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection, const NSIndexPath& indexPath) override
    {
        return collection.dequeueReusableCellWithReuseIdentifier("page", indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collection, UICollectionViewLayout&, const NSIndexPath&) override
    {
        // Each page fills the strip's frame, here 320 by 400.
        return collection.frame().size;
    }
    void scrollViewDidScroll(UIScrollView& scrollView) override
    {
        CGFloat x = scrollView.contentOffset().x, w = scrollView.frame().width();
        // Truncates the page number and moves to the next page once more than half of one is
        // scrolled. x = 480 gives 1 + (160 > 160 ? 1 : 0) = 1; x = 500 gives 1 + (180 > 160) = 2.
        long index = static_cast<long>(x / w) + (std::fmod(std::trunc(x), std::trunc(w)) > w * 0.5 ? 1 : 0);
        // Keeps each index once as it changes, so the list shows every page passed in order.
        if (indexes.empty() || indexes.back() != index)
            indexes.push_back(index);
    }
};

TEST_F(CollectionViewTest, AnAnimatedScrollToAnItemPassesThePagesBetween)
{
    auto layout = UICollectionViewFlowLayout::make();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(0);
    auto strip = UICollectionView::initWithFrame(CGRectMake(0, 40, 320, 400), layout);
    strip->setPagingEnabled(true);
    strip->registerClass<UICollectionViewCell>("page");
    auto pages = std::make_shared<Pages>();
    strip->setDataSource(pages);
    strip->setDelegate(pages);
    window->addSubview(strip);
    // Four 320-point pages with no line spacing are 4 × 320 = 1280 wide.
    EXPECT_EQ(strip->contentSize(), (CGSize { 1280, 400 }));

    strip->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0), UICollectionViewScrollPositionLeft, true);
    settle();
    // The animated scroll reports every page on the way, ending at page 3, with an offset of 3 ×
    // 320 = 960.
    EXPECT_EQ(pages->indexes, (std::vector<long> { 0, 1, 2, 3 }));
    EXPECT_EQ(strip->contentOffset().x, 960);
    EXPECT_EQ(strip->indexPathsForVisibleItems(), std::vector<NSIndexPath> { NSIndexPath::indexPathForItem(3, 0) });
    EXPECT_FALSE(strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));

    // Titles of 100 points in the same width scroll only as far as the strip can.
    auto titles = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 40), UICollectionViewFlowLayout::make());
    auto titleLayout = std::static_pointer_cast<UICollectionViewFlowLayout>(titles->collectionViewLayout());
    titleLayout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    titleLayout->setMinimumLineSpacing(0);
    titleLayout->setItemSize({ 100, 40 });
    titles->registerClass<UICollectionViewCell>("page");
    auto four = std::make_shared<Pages>();
    titles->setDataSource(four);
    window->addSubview(titles);
    titles->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0), UICollectionViewScrollPositionLeft, false);
    // Item 3 starts at 300, but four 100-point titles are only 400 wide, so the offset stops at
    // 400 − 320 = 80.
    EXPECT_EQ(titles->contentOffset().x, 80);

    // An item it does not have is a programming error and moves nothing.
    strip->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0), UICollectionViewScrollPositionLeft, false);
    // Item 4 is past the four pages, so the strip stays at 960 and one error is added.
    EXPECT_EQ(strip->contentOffset().x, 960);
    EXPECT_EQ(errors.size(), 1u);
    // And so is a cell identifier with neither prototype nor class.
    EXPECT_FALSE(strip->dequeueReusableCellWithReuseIdentifier("nothing", NSIndexPath {}));
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
