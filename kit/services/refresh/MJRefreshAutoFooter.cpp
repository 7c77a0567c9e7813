/*
 * Keeps a footer under its scroll view's content and adds the footer's height to the bottom inset
 * while it is visible. m_insetBottomDelta is what the footer has added, so each change applies
 * only the difference. Refreshing starts in one of two ways. Content taller than the view starts
 * it when scrolling brings the footer wholly into view. Shorter content starts it when the finger
 * lets go without the content pulled down.
 */
#include "services/refresh/MJRefreshAutoFooter.h"

void MJRefreshAutoFooter::prepare()
{
    MJRefreshComponent::prepare();
    // The base set-up runs first; with no scroll view yet, applyInset returns without touching any
    // inset.
    setFrame(CGRectMake(0, 0, frame().width(), kFooterHeight));
}

CGFloat MJRefreshAutoFooter::placementY() const
{
    auto scroll = scrollView();
    // 0 while detached; once attached the footer follows the content height.
    return scroll ? scroll->contentSize().height : 0;
}

void MJRefreshAutoFooter::applyInset()
{
    auto scroll = scrollView();
    if (!scroll)
        return;
    // Example: a shown 44-point footer with delta 0 adds 44 to the bottom inset; hiding it then
    // subtracts 44.
    CGFloat wanted = isHidden() ? 0 : frame().height();
    if (wanted == m_insetBottomDelta)
        return;
    UIEdgeInsets inset = scroll->contentInset();
    inset.bottom += wanted - m_insetBottomDelta;
    m_insetBottomDelta = wanted;
    scroll->setContentInset(inset);
}

void MJRefreshAutoFooter::willDetachFromScrollView(UIScrollView& scrollView)
{
    UIEdgeInsets inset = scrollView.contentInset();
    // The delta is zeroed so re-attaching adds the whole height again.
    inset.bottom -= m_insetBottomDelta;
    m_insetBottomDelta = 0;
    scrollView.setContentInset(inset);
}

void MJRefreshAutoFooter::setHidden(bool hidden)
{
    MJRefreshComponent::setHidden(hidden);
    applyInset();
}

void MJRefreshAutoFooter::setFrame(CGRect frame)
{
    MJRefreshComponent::setFrame(frame);
    applyInset();
}

bool MJRefreshAutoFooter::contentFillsScrollView(const UIScrollView& scrollView) const
{
    // Example: top inset 64 plus content 500 against bounds 600 gives 564, so the content does not
    // fill the view.
    return scrollView.contentInset().top + scrollView.contentSize().height > scrollView.bounds().height();
}

void MJRefreshAutoFooter::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    // Only the idle state starts a refresh, so a refreshing footer or one with no more data
    // ignores scrolling.
    if (!scroll || state() != MJRefreshStateIdle || !m_automaticallyRefresh || !contentFillsScrollView(*scroll))
        return;
    // Wholly in view: the bottom of what shows has reached the footer's bottom.
    if (scroll->contentOffset().y + scroll->bounds().height() >= frame().maxY())
        beginRefreshing();
}

// Called when the drag begins and when it ends. The isDragging check leaves only the release.
void MJRefreshAutoFooter::scrollViewPanStateDidChange()
{
    auto scroll = scrollView();
    if (!scroll || scroll->isDragging() || state() != MJRefreshStateIdle || !m_automaticallyRefresh)
        return;
    // Example: top inset 64; a release at y = -64 starts a refresh, and a release pulled down to y
    // = -100 does not.
    if (!contentFillsScrollView(*scroll) && scroll->contentOffset().y >= -scroll->contentInset().top)
        beginRefreshing();
}
