/*
 * Builds a tab view from two horizontal strips: a fixed-height title strip on top and a paged
 * content strip below, both using this view as delegate and data source. reload makes one screen
 * per content entry from its storyboard and adds it to the host as a child. The content cells then
 * show those screens' views. Tapping a title scrolls the content strip. Scrolling the content
 * strip maps its offset to an index and moves the highlighted title, so m_index follows whichever
 * strip the user moves.
 */
#include "QvKit/QvTabView.h"

#include "QvKit/QvTabViewContainnerCell.h"
#include "QvKit/QvTabViewSelectorCell.h"

#include "foundation/NSBundle.h"
#include "ui/ConstraintMaker.h"
#include "ui/LayoutEngine.h"
#include "ui/UIStoryboard.h"
#include "ui/UIViewController.h"

#include <cmath>

namespace {

// Zero spacing keeps cells edge to edge, so a paged content strip moves exactly one cell width per
// page.
std::shared_ptr<UICollectionView> makeStrip()
{
    auto layout = UICollectionViewFlowLayout::make();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto strip = UICollectionView::initWithFrame(CGRectZero, layout);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    strip->setBackgroundColor(UIColor::whiteColor());
    return strip;
}

} // namespace

void QvTabView::doInit()
{
    auto tab = self<QvTabView>();

    m_selector = makeStrip();
    m_selector->setAccessibilityIdentifier("selector");
    m_selector->registerClass<QvTabViewSelectorCell>(selectorCellIdentifier);
    m_selector->setDelegate(tab);
    m_selector->setDataSource(tab);
    m_selector->setUserInteractionEnabled(true);
    addSubview(m_selector);
    m_selector->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(tab).offset(0);
        make.left().right().equalTo(tab);
        make.height().equalTo(kSelectorHeight);
    });

    m_containner = makeStrip();
    m_containner->setAccessibilityIdentifier("containner");
    m_containner->registerClass<QvTabViewContainnerCell>(containnerCellIdentifier);
    m_containner->setDelegate(tab);
    m_containner->setDataSource(tab);
    m_containner->setPagingEnabled(true);
    addSubview(m_containner);
    m_containner->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_selector, NSLayoutAttributeBottom);
        make.left().right().bottom().equalTo(tab);
    });
    // The constraints are solved now, during init, rather than waiting for the first frame change.
    LayoutEngine::solve(*this);
}

void QvTabView::setFrame(CGRect frame)
{
    // The size is compared before the base setter replaces frame(). A move without a resize skips
    // the solve, and so does a call before doInit has made the strips.
    bool resized = frame.size != this->frame().size;
    UIView::setFrame(frame);
    // The strips follow the tab view's size at once.
    if (resized && m_selector)
        LayoutEngine::solve(*this);
}

void QvTabView::reload(const std::weak_ptr<UIViewController>& host)
{
    // Selection returns to the first page.
    m_index = 0;
    // Screens of an earlier reload stay children of their host.
    m_controllers.clear();
    for (size_t i = 0; i < m_contents.size(); ++i) {
        const auto& item = m_contents[i];
        auto storyboard = UIStoryboard::storyboardWithName(item.filename, &NSBundle::mainBundle());
        auto controller = storyboard ? storyboard->instantiateViewControllerWithIdentifier(item.storyBoardId) : nullptr;
        // A page whose screen does not exist (reported by the storyboard) stays empty, in its place.
        if (controller) {
            if (auto owner = host.lock())
                owner->addChildViewController(controller);
            // The tag records the page's position; for example, the third entry's view gets tag 2.
            controller->view()->setTag(static_cast<long>(i));
        }
        // A missing screen is still pushed as nullptr, which keeps m_controllers index-aligned
        // with m_contents.
        m_controllers.push_back(controller);
    }
}

std::optional<std::int64_t> QvTabView::indexForOffset(CGFloat x, CGFloat width)
{
    auto whole = static_cast<std::int64_t>(std::trunc(width));
    // Widths under one point and NaN or infinite inputs give no index.
    if (whole == 0 || !std::isfinite(x) || !std::isfinite(width))
        return std::nullopt;
    auto q = static_cast<std::int64_t>(std::trunc(x / width));
    // The remainder counts whole points and takes the sign of x.
    std::int64_t r = static_cast<std::int64_t>(std::trunc(x)) % whole;
    // Rounds to the nearer page. With x 500 and width 320.7, q is 1 and r is 500 % 320 = 180,
    // which exceeds 160.35, so the index is 2. With x -200, q is 0 and r is -200, so a bounce left
    // stays at 0.
    return r > width * 0.5 ? q + 1 : q;
}

void QvTabView::setSelectedIndex(std::int64_t index, bool scrollToSelector, bool scrollContainner)
{
    // keep holds this view for the rest of the call.
    auto keep = self<QvTabView>();
    // The old title is unmarked before m_index moves; a title without a cell is skipped.
    if (auto cell = selectorCellAt(m_index))
        cell->setTheOne(false);
    m_index = index;
    if (auto cell = selectorCellAt(index))
        cell->setTheOne(true);
    // An index past the pages (a bounce beyond the last one) has no title and no page to go to.
    auto position = NSIndexPath::indexPathForItem(static_cast<long>(index), 0);
    if (scrollToSelector && hasItem(*m_selector, index))
        m_selector->scrollToItemAtIndexPath(position, UICollectionViewScrollPositionLeft, true);
    if (scrollContainner && hasItem(*m_containner, index))
        m_containner->scrollToItemAtIndexPath(position, UICollectionViewScrollPositionLeft, true);
}

bool QvTabView::hasItem(UICollectionView& strip, std::int64_t index)
{
    // Guards the scroll calls against an empty strip and against indexes outside 0 to count - 1.
    return index >= 0 && strip.numberOfSections() > 0 && index < strip.numberOfItemsInSection(0);
}

std::shared_ptr<QvTabViewSelectorCell> QvTabView::selectorCellAt(std::int64_t index) const
{
    if (index < 0)
        return nullptr;
    return std::dynamic_pointer_cast<QvTabViewSelectorCell>(
        m_selector->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<long>(index), 0)));
}

std::shared_ptr<UIViewController> QvTabView::getControllerWithIndex(std::int64_t index) const
{
    // Out-of-range indexes, negative ones included, give nullptr, as does a page whose screen was
    // not made.
    if (index < 0 || index >= static_cast<std::int64_t>(m_controllers.size()))
        return nullptr;
    return m_controllers[static_cast<size_t>(index)];
}

long QvTabView::numberOfItemsInSection(UICollectionView& collectionView, long)
{
    // A strip gets one item per content entry; any other collection view gets none.
    return isStrip(collectionView) ? static_cast<long>(m_contents.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> QvTabView::cellForItemAtIndexPath(UICollectionView& collectionView,
    const NSIndexPath& indexPath)
{
    auto position = static_cast<size_t>(indexPath.item());
    if (&collectionView == m_selector.get()) {
        auto cell = std::dynamic_pointer_cast<QvTabViewSelectorCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(selectorCellIdentifier, indexPath));
        if (cell && position < m_contents.size()) {
            cell->setTitle(m_contents[position].pageTitile);
            // Reused cells get both title and highlight set, so a recycled cell does not keep an
            // earlier highlight.
            cell->setTheOne(indexPath.item() == m_index);
        }
        return cell;
    }
    if (&collectionView == m_containner.get()) {
        auto cell = std::dynamic_pointer_cast<QvTabViewContainnerCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(containnerCellIdentifier, indexPath));
        // Contents changed without a reload leave pages with no screen: they stay empty.
        if (cell && position < m_controllers.size() && m_controllers[position])
            cell->setTabContentView(m_controllers[position]->view());
        return cell;
    }
    return nullptr;
}

std::optional<CGSize> QvTabView::sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout&,
    const NSIndexPath&)
{
    if (&collectionView == m_selector.get())
        return kSelectorCellSize;
    if (&collectionView == m_containner.get()) {
        // A tab view no taller than the titles leaves its pages no height.
        CGSize size = bounds().size;
        // For example, a 320-wide tab view gives 320-wide pages, one per paging step, as tall as
        // the view minus the title strip.
        return CGSize { size.width, std::max<CGFloat>(0, size.height - kSelectorHeight) };
    }
    // Any other collection view gets a zero size.
    return CGSize {};
}

void QvTabView::didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath)
{
    if (isStrip(collectionView))
        setSelectedIndex(indexPath.item(), false, true);
}

void QvTabView::scrollViewDidScroll(UIScrollView& scrollView)
{
    // Only the content strip's scrolling moves the selection; scrolling the title strip changes
    // nothing.
    if (&scrollView != static_cast<UIScrollView*>(m_containner.get()))
        return;
    // The tab view's width, not the strip's.
    if (auto index = indexForOffset(scrollView.contentOffset().x, bounds().width()))
        setSelectedIndex(*index, true, false);
}
