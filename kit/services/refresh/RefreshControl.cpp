/*
 * Provides the base behaviour of refresh controls. It moves through states and runs the refreshing
 * block later on the main run loop, guarded by a generation counter. It places the control from
 * placementY whenever its size or the content size changes. On superview changes it attaches to or
 * detaches from a scroll view as an observer. It forwards scroll, content-size and drag events to
 * the subclass hooks, and skips scroll and drag events while hidden.
 */
#include "services/refresh/RefreshControl.h"

#include "foundation/RunLoop.h"

void RefreshControl::beginRefreshing()
{
    // Stops a second begin during a refresh from queueing another block.
    if (m_state == RefreshStateRefreshing)
        return;
    setState(RefreshStateRefreshing);
}

void RefreshControl::endRefreshing() { setState(RefreshStateIdle); }

void RefreshControl::setState(RefreshState state)
{
    m_state = state;
    if (state == RefreshStateRefreshing) {
        // Example: begin (gen 1), end, then begin again (gen 2) before the queue runs; the gen-1
        // closure sees 2 and does nothing, and the gen-2 closure runs the block once.
        auto generation = ++m_refreshGeneration;
        // The closure holds the control weakly, so a control destroyed before the turn ends runs
        // no block.
        std::weak_ptr<RefreshControl> weak = self<RefreshControl>();
        RunLoop::main().async([weak, generation] {
            auto component = weak.lock();
            if (component && component->m_state == RefreshStateRefreshing && component->m_refreshGeneration == generation)
                component->executeRefreshingCallback();
        });
    }
    placeSubviews();
}

void RefreshControl::executeRefreshingCallback()
{
    // Keeps the control alive for the whole call. The block is run from a copy, so the block may
    // set a new one.
    auto keep = self<RefreshControl>();
    if (auto block = m_refreshingBlock)
        block();
}

void RefreshControl::setFrame(CGRect frame)
{
    // Re-placing on resize only: placeInScrollView's nested setFrame stops recursing once the
    // placed frame matches.
    bool resized = frame.size != this->frame().size;
    UIView::setFrame(frame);
    if (resized) {
        placeInScrollView();
        placeSubviews();
    }
}

void RefreshControl::placeInScrollView()
{
    auto scroll = scrollView();
    if (!scroll)
        return;
    CGRect placed = CGRectMake(0, placementY(), scroll->bounds().width(), frame().height());
    if (placed != frame())
        setFrame(placed);
}

void RefreshControl::didMoveToSuperview()
{
    auto previous = m_scrollView.lock();
    auto next = std::dynamic_pointer_cast<UIScrollView>(superview());
    // Moving within the same scroll view is a no-op.
    if (previous == next)
        return;
    if (previous) {
        // The observer is removed before the detach hook, so no scroll event reaches a control
        // that is leaving.
        previous->removeScrollObserver(this);
        willDetachFromScrollView(*previous);
    }
    m_scrollView = next;
    if (next) {
        next->addScrollObserver(self<RefreshControl>());
        // Placed before didAttachToScrollView, so the hook sees the frame it will have.
        placeInScrollView();
        didAttachToScrollView();
    }
}

void RefreshControl::scrollViewDidScroll(UIScrollView&)
{
    if (isHidden())
        return;
    // There is no layout pass between frames here: what it shows is placed as it comes into view.
    placeSubviews();
    scrollViewContentOffsetDidChange();
}

void RefreshControl::scrollViewDidChangeContentSize(UIScrollView&)
{
    // Re-placed before the hook, so controls placed from the content height follow it.
    placeInScrollView();
    scrollViewContentSizeDidChange();
}

void RefreshControl::scrollViewWillBeginDragging(UIScrollView&)
{
    if (!isHidden())
        scrollViewPanStateDidChange();
}

void RefreshControl::scrollViewDidEndDragging(UIScrollView&, bool)
{
    if (!isHidden())
        scrollViewPanStateDidChange();
}
