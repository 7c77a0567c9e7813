/*
 * Runs the shared machinery of refresh components: state changes, the deferred refreshing
 * callback, placement in the scroll view, and observing that scroll view. Moving into a scroll
 * view registers the component as an observer, and leaving removes it. Scroll events are forwarded
 * to the subclass hooks, and most are skipped while the component is hidden. Entering the
 * refreshing state queues the block on the main run loop. A generation counter makes sure only the
 * latest refresh's block runs.
 */
#include "services/refresh/MJRefreshComponent.h"

#include "foundation/RunLoop.h"

void MJRefreshComponent::beginRefreshing()
{
    // This guard stops a second begin from queueing another block.
    if (m_state == MJRefreshStateRefreshing)
        return;
    setState(MJRefreshStateRefreshing);
}

void MJRefreshComponent::endRefreshing() { setState(MJRefreshStateIdle); }

void MJRefreshComponent::setState(MJRefreshState state)
{
    m_state = state;
    if (state == MJRefreshStateRefreshing) {
        // Example: begin (gen 1), end, begin (gen 2) in one turn; the first closure sees gen 2 and
        // skips, so the block runs once.
        auto generation = ++m_refreshGeneration;
        // Weak, so a pending closure does not keep the component alive; if it is gone, nothing
        // runs.
        std::weak_ptr<MJRefreshComponent> weak = self<MJRefreshComponent>();
        RunLoop::main().async([weak, generation] {
            auto component = weak.lock();
            if (component && component->m_state == MJRefreshStateRefreshing && component->m_refreshGeneration == generation)
                component->executeRefreshingCallback();
        });
    }
    placeSubviews();
}

void MJRefreshComponent::executeRefreshingCallback()
{
    // The strong reference keeps the component alive while its block runs. The block is copied, so
    // replacing it from inside is allowed.
    auto keep = self<MJRefreshComponent>();
    if (auto block = m_refreshingBlock)
        block();
}

void MJRefreshComponent::setFrame(CGRect frame)
{
    // Only a size change re-places the component. placeInScrollView's own setFrame ends there
    // because the placed frame then equals the frame.
    bool resized = frame.size != this->frame().size;
    UIView::setFrame(frame);
    if (resized) {
        placeInScrollView();
        placeSubviews();
    }
}

void MJRefreshComponent::placeInScrollView()
{
    auto scroll = scrollView();
    if (!scroll)
        return;
    CGRect placed = CGRectMake(0, placementY(), scroll->bounds().width(), frame().height());
    if (placed != frame())
        setFrame(placed);
}

void MJRefreshComponent::didMoveToSuperview()
{
    auto previous = m_scrollView.lock();
    auto next = std::dynamic_pointer_cast<UIScrollView>(superview());
    // Re-adding to the same scroll view changes nothing.
    if (previous == next)
        return;
    if (previous) {
        previous->removeScrollObserver(this);
        willDetachFromScrollView(*previous);
    }
    m_scrollView = next;
    if (next) {
        // The hook runs after placement, so didAttachToScrollView sees the final frame.
        next->addScrollObserver(self<MJRefreshComponent>());
        placeInScrollView();
        didAttachToScrollView();
    }
}

void MJRefreshComponent::scrollViewDidScroll(UIScrollView&)
{
    if (isHidden())
        return;
    // There is no layout pass between frames here: what it shows is placed as it comes into view.
    placeSubviews();
    scrollViewContentOffsetDidChange();
}

void MJRefreshComponent::scrollViewDidChangeContentSize(UIScrollView&)
{
    // The component is re-placed first, so a component placed from the content height follows the
    // new size.
    placeInScrollView();
    scrollViewContentSizeDidChange();
}

void MJRefreshComponent::scrollViewWillBeginDragging(UIScrollView&)
{
    if (!isHidden())
        scrollViewPanStateDidChange();
}

void MJRefreshComponent::scrollViewDidEndDragging(UIScrollView&, bool)
{
    if (!isHidden())
        scrollViewPanStateDidChange();
}
