#include "services/refresh/RefreshHeader.h"

#include <algorithm>

void RefreshHeader::prepare()
{
    RefreshControl::prepare();
    setFrame(CGRectMake(0, -kHeaderHeight, frame().width(), kHeaderHeight));
}

void RefreshHeader::setState(RefreshState state)
{
    RefreshState old = this->state();
    if (state == old)
        return;
    RefreshControl::setState(state);
    auto scroll = scrollView();
    if (!scroll)
        return;
    UIEdgeInsets inset = scroll->contentInset();
    if (state == RefreshStateRefreshing) {
        CGFloat height = frame().height();
        inset.top += height - m_insetTopDelta;
        m_insetTopDelta = height;
        scroll->setContentInset(inset);
        if (!scroll->isDragging())
            scroll->setContentOffset({ scroll->contentOffset().x, -inset.top }, true);
    } else if (old == RefreshStateRefreshing) {
        inset.top -= m_insetTopDelta;
        m_insetTopDelta = 0;
        scroll->setContentInset(inset);
        // A refresh that ends before the content has come down to the header (a quick reply to a
        // refresh begun from code) also stops that move: its goal is no resting place any more.
        if (!scroll->isDragging() && !scroll->isDecelerating()) {
            CGPoint offset = scroll->contentOffset();
            scroll->setContentOffset({ offset.x, std::max(offset.y, -inset.top) }, true);
        }
    }
}

void RefreshHeader::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    CGFloat height = frame().height();
    if (!scroll || state() == RefreshStateRefreshing || height <= 0)
        return;
    // Where the content rests with the header out of sight.
    CGFloat restY = -(scroll->contentInset().top - m_insetTopDelta);
    CGFloat percent = std::max<CGFloat>(0, (restY - scroll->contentOffset().y) / height);
    if (percent != pullingPercent())
        setPullingPercent(percent);
    if (!scroll->isDragging())
        return;
    if (state() == RefreshStateIdle && percent > 1)
        setState(RefreshStatePulling);
    else if (state() == RefreshStatePulling && percent <= 1)
        setState(RefreshStateIdle);
}

void RefreshHeader::scrollViewPanStateDidChange()
{
    auto scroll = scrollView();
    if (scroll && !scroll->isDragging() && state() == RefreshStatePulling)
        beginRefreshing();
}
