/*
 * Reads per-section item counts from the data source, lets the layout size the content, and keeps
 * m_shown, a map from (kind, index path) to the view on screen, in step with what the layout
 * places inside the bounds. Views that leave are detached and enqueued for reuse; those that
 * arrive come from the data source, which takes them from the dequeue methods here. Selection is
 * one optional index path, mirrored on the shown cell's selected flag.
 */
#include "ui/UICollectionView.h"

#include <algorithm>

std::shared_ptr<UICollectionView> UICollectionView::initWithFrame(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
{
    return UIView::make<UICollectionView>(frame, std::move(layout));
}

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : ListScrollView(frame)
    , m_layout(std::move(layout))
{
}

void UICollectionView::didInit()
{
    ListScrollView::didInit();
    // shared_from_this cannot be used in a constructor, so the layout's back-pointer is set here,
    // once the view is owned.
    if (m_layout)
        m_layout->m_collectionView = std::static_pointer_cast<UICollectionView>(shared_from_this());
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout)
{
    m_layout = std::move(layout);
    if (m_layout)
        m_layout->m_collectionView = std::static_pointer_cast<UICollectionView>(shared_from_this());
    reloadIfLoaded();
}

void UICollectionView::setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource)
{
    m_dataSource = dataSource;
    reloadIfLoaded();
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate)
{
    m_collectionDelegate = delegate;
    // The same object also becomes the scroll view's delegate; the typed copy is kept for the
    // selection calls.
    UIScrollView::setDelegate(delegate);
    reloadIfLoaded();
}

void UICollectionView::reload()
{
    // The selection is cleared and every shown view retired before the counts are read again, so
    // no view stays keyed to an index path that may be gone.
    m_selected.reset();
    retireAll();
    m_itemCounts.clear();
    if (auto dataSource = m_dataSource.lock()) {
        // Negative counts become 0, and with no data source there are no sections.
        long sections = std::max(0L, dataSource->numberOfSectionsInCollectionView(*this));
        for (long s = 0; s < sections; ++s)
            m_itemCounts.push_back(std::max(0L, dataSource->numberOfItemsInSection(*this, s)));
    }
    relayout();
}

long UICollectionView::numberOfSections()
{
    loadIfNeeded();
    return static_cast<long>(m_itemCounts.size());
}

long UICollectionView::numberOfItemsInSection(long section)
{
    loadIfNeeded();
    // A section out of range answers 0 rather than failing.
    if (section < 0 || section >= static_cast<long>(m_itemCounts.size()))
        return 0;
    return m_itemCounts[section];
}

void UICollectionView::relayout()
{
    CGSize size;
    // With no layout, the content size stays a default CGSize.
    if (m_layout) {
        m_layout->prepareLayout();
        size = m_layout->collectionViewContentSize();
    }
    tileContainer().setFrame(CGRect { {}, size });
    setContentSize(size);
    // The content may have shrunk, so the offset is pulled back into range.
    keepOffsetInRange();
}

void UICollectionView::tileVisible()
{
    if (!m_layout)
        return;
    std::map<Key, CGRect> wanted;
    for (auto& attributes : m_layout->layoutAttributesForElementsInRect(bounds()))
        wanted[Key { attributes.representedElementKind, attributes.indexPath }] = attributes.frame;
    // Keys are collected first because retire erases from m_shown, which would break the loop over
    // it.
    std::vector<Key> leaving;
    for (auto& [key, view] : m_shown) {
        if (!wanted.count(key))
            leaving.push_back(key);
    }
    for (auto& key : leaving)
        retire(key);

    auto dataSource = m_dataSource.lock();
    std::weak_ptr<UICollectionView> weak = std::static_pointer_cast<UICollectionView>(shared_from_this());
    for (auto& [key, frame] : wanted) {
        // A view already shown only moves to its new frame; the data source is asked only for
        // newcomers.
        if (auto it = m_shown.find(key); it != m_shown.end()) {
            placeInContent(it->second, frame);
            continue;
        }
        const auto& [kind, indexPath] = key;
        std::shared_ptr<UICollectionReusableView> view;
        // An empty kind means a cell.
        if (kind.empty()) {
            auto cell = dataSource ? dataSource->cellForItemAtIndexPath(*this, indexPath) : nullptr;
            if (cell) {
                // The cell gets a weak back-pointer and its selected state from m_selected before
                // it is placed.
                cell->m_collectionView = weak;
                cell->setSelected(m_selected == indexPath);
            }
            view = cell;
        } else if (dataSource) {
            view = dataSource->viewForSupplementaryElementOfKind(*this, kind, indexPath);
        }
        if (!view) {
            reportProgrammingError("UICollectionView dataSource returned no view for " + (kind.empty() ? "the item" : kind)
                + " " + indexPath.description());
            // Nothing is placed or recorded, so the next tiling pass asks the data source again.
            continue;
        }
        placeInContent(view, frame);
        m_shown[key] = view;
    }
}

void UICollectionView::retire(const Key& key)
{
    auto it = m_shown.find(key);
    if (it == m_shown.end())
        return;
    // The view is moved out before the erase so it stays alive for removal and enqueueing.
    auto view = std::move(it->second);
    m_shown.erase(it);
    view->removeFromSuperview();
    // Cells lose their back-pointer and selected flag, so a reused cell starts unselected.
    if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
        cell->m_collectionView.reset();
        cell->setSelected(false);
    }
    reuse().enqueue(key.first, view->reuseIdentifier(), view);
}

void UICollectionView::retireAll()
{
    std::vector<Key> shown;
    // Keys are copied first for the same reason as in tileVisible: retire erases from m_shown.
    for (auto& entry : m_shown)
        shown.push_back(entry.first);
    for (auto& key : shown)
        retire(key);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
    const NSIndexPath& indexPath)
{
    return std::dynamic_pointer_cast<UICollectionViewCell>(
        dequeueReusableSupplementaryViewOfKind(UIReuseQueue::cellKind, identifier, indexPath));
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
    const std::string& identifier, const NSIndexPath&)
{
    auto dequeued = reuse().dequeue(kind, identifier);
    auto view = std::dynamic_pointer_cast<UICollectionReusableView>(dequeued.view);
    // A named kind accepts any reusable view, but the empty kind must also be a
    // UICollectionViewCell.
    bool fits = view && (!kind.empty() || std::dynamic_pointer_cast<UICollectionViewCell>(view));
    if (!fits) {
        reportProgrammingError("could not dequeue a view of kind '" + (kind.empty() ? std::string("cell") : kind)
            + "' with identifier '" + identifier + "': register a class or a storyboard prototype for it");
        return nullptr;
    }
    // Stamping the identifier lets retire enqueue the view under the same identifier later.
    view->m_reuseIdentifier = identifier;
    // Only a reused view gets prepareForReuse; a newly made one does not.
    if (dequeued.reused)
        view->prepareForReuse();
    return view;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath)
{
    loadIfNeeded();
    auto it = m_shown.find(Key { UIReuseQueue::cellKind, indexPath });
    return it == m_shown.end() ? nullptr : std::static_pointer_cast<UICollectionViewCell>(it->second);
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells()
{
    loadIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (auto& [key, view] : m_shown) {
        if (key.first.empty())
            cells.push_back(std::static_pointer_cast<UICollectionViewCell>(view));
    }
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems()
{
    loadIfNeeded();
    std::vector<NSIndexPath> items;
    for (auto& entry : m_shown) {
        if (entry.first.first.empty())
            items.push_back(entry.first.second);
    }
    return items;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const
{
    // A linear search by identity, so a cell that is not shown has no index path.
    for (auto& [key, view] : m_shown) {
        if (view.get() == &cell && key.first.empty())
            return key.second;
    }
    return std::nullopt;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath)
{
    loadIfNeeded();
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(indexPath) : std::nullopt;
}

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition position, bool animated)
{
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) {
        reportProgrammingError("attempt to scroll to the invalid index path " + indexPath.description());
        return;
    }
    CGRect item = attributes->frame;
    CGSize size = bounds().size;
    UIEdgeInsets inset = contentInset();
    CGPoint offset = contentOffset();
    // If several horizontal bits are set, left wins over centred and centred over right. Example:
    // an item at x 300, width 100, in bounds 320 wide, centred gives 300 + 50 − 160 = 190.
    if (position & UICollectionViewScrollPositionLeft)
        offset.x = item.x() - inset.left;
    else if (position & UICollectionViewScrollPositionCenteredHorizontally)
        offset.x = item.x() + item.width() / 2 - size.width / 2;
    else if (position & UICollectionViewScrollPositionRight)
        offset.x = item.maxX() - size.width + inset.right;
    // The vertical bits work the same way, and an axis with no bit set keeps its current offset.
    if (position & UICollectionViewScrollPositionTop)
        offset.y = item.y() - inset.top;
    else if (position & UICollectionViewScrollPositionCenteredVertically)
        offset.y = item.y() + item.height() / 2 - size.height / 2;
    else if (position & UICollectionViewScrollPositionBottom)
        offset.y = item.maxY() - size.height + inset.bottom;
    CGPoint minimum = minimumContentOffset();
    CGPoint maximum = maximumContentOffset();
    // The clamp means an item near an end of the content may stop short of the requested place.
    setContentOffset({ std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) }, animated);
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const
{
    if (m_selected)
        return { *m_selected };
    return {};
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool)
{
    // Deselecting an item that is not the selected one does nothing; a selected item that is off
    // screen only loses m_selected.
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (auto it = m_shown.find(Key { UIReuseQueue::cellKind, indexPath }); it != m_shown.end())
        std::static_pointer_cast<UICollectionViewCell>(it->second)->setSelected(false);
}

bool UICollectionView::selectItemByTap(UICollectionViewCell& cell)
{
    auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return false;
    // Holds the view alive while the delegate callbacks run.
    auto keep = shared_from_this();
    auto delegate = m_collectionDelegate.lock();
    // A refusal still returns true, because the tap was on a cell of this view, only not selected;
    // false is kept for a cell this view does not show.
    if (delegate && !delegate->shouldSelectItemAtIndexPath(*this, *indexPath))
        return true;
    // The previous selection is cleared first, so at most one item is selected.
    if (m_selected && *m_selected != *indexPath)
        deselectItemAtIndexPath(*m_selected, false);
    m_selected = indexPath;
    cell.setSelected(true);
    if (delegate)
        delegate->didSelectItemAtIndexPath(*this, *indexPath);
    return true;
}
