/*
 * Keeps a footer just below its scroll view's content and grows the bottom inset by the footer's
 * height while it is shown. m_insetBottomDelta records what the footer has added, so every change
 * applies only the difference and leaves the rest of the inset alone. Refreshing starts by one of
 * two paths. When the content fills the view, scrolling starts it once the footer is wholly
 * visible. When the content is short, lifting the finger starts it.
 */
#include "services/refresh/LoadMoreFooter.h"

void LoadMoreFooter::prepare()
{
    RefreshControl::prepare();
    // No scroll view is attached yet during set-up, so the applyInset reached through setFrame
    // returns early.
    setFrame(CGRectMake(0, 0, frame().width(), kFooterHeight));
}

CGFloat LoadMoreFooter::placementY() const
{
    auto scroll = scrollView();
    return scroll ? scroll->contentSize().height : 0;
}

void LoadMoreFooter::applyInset()
{
    auto scroll = scrollView();
    if (!scroll)
        return;
    // Example: shown at 44 with delta 0 adds 44 to the bottom inset; hidden afterwards, wanted is
    // 0 and 44 is taken back.
    CGFloat wanted = isHidden() ? 0 : frame().height();
    if (wanted == m_insetBottomDelta)
        return;
    UIEdgeInsets inset = scroll->contentInset();
    inset.bottom += wanted - m_insetBottomDelta;
    m_insetBottomDelta = wanted;
    scroll->setContentInset(inset);
}

void LoadMoreFooter::willDetachFromScrollView(UIScrollView& scrollView)
{
    UIEdgeInsets inset = scrollView.contentInset();
    // Zeroing the delta lets a later attach add the full height again rather than nothing.
    inset.bottom -= m_insetBottomDelta;
    m_insetBottomDelta = 0;
    scrollView.setContentInset(inset);
}

void LoadMoreFooter::setHidden(bool hidden)
{
    RefreshControl::setHidden(hidden);
    applyInset();
}

void LoadMoreFooter::setFrame(CGRect frame)
{
    RefreshControl::setFrame(frame);
    applyInset();
}

bool LoadMoreFooter::contentFillsScrollView(const UIScrollView& scrollView) const
{
    // Example: top inset 64, content 500, bounds 600 gives 564 < 600, so the content does not fill
    // the view and only the pan path applies.
    return scrollView.contentInset().top + scrollView.contentSize().height > scrollView.bounds().height();
}

void LoadMoreFooter::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    // Only an idle footer starts anything, so a footer that is refreshing or has no more data
    // ignores the scroll.
    if (!scroll || state() != RefreshStateIdle || !m_automaticallyRefresh || !contentFillsScrollView(*scroll))
        return;
    // Wholly in view: the bottom of what shows has reached the footer's bottom.
    if (scroll->contentOffset().y + scroll->bounds().height() >= frame().maxY())
        beginRefreshing();
}

void LoadMoreFooter::scrollViewPanStateDidChange()
{
    auto scroll = scrollView();
    // Both the start and the end of a drag call this; while dragging it returns, so only letting
    // go counts.
    if (!scroll || scroll->isDragging() || state() != RefreshStateIdle || !m_automaticallyRefresh)
        return;
    // Example: with a top inset of 64, letting go at rest (y = -64) starts a refresh; letting go
    // pulled down to -100 does not.
    if (!contentFillsScrollView(*scroll) && scroll->contentOffset().y >= -scroll->contentInset().top)
        beginRefreshing();
}
