/*
 * Moves the content offset, which is the bounds origin, in three ways: by code, by a drag, or by
 * an eased animation that a repeating run-loop timer steps. Every move goes through moveContentTo,
 * which tells the observers and then the delegate. A drag is beginDragging, then moveDragBy any
 * number of times, then endDragging. On release the content animates to restingOffset, which
 * clamps the offset into the inset range and snaps it to pages when paging is on. m_animation
 * holds the state and timer of the one animation that can run. Each new animation, drag or
 * setContentOffset stops the running one first.
 */
#include "ui/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

UIScrollView::~UIScrollView()
{
    // Cancels the timer of a running animation so the run loop does not keep stepping a view that
    // is gone.
    if (m_animation.timer)
        RunLoop::main().cancel(m_animation.timer);
}

void UIScrollView::setContentSize(CGSize size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    // keep holds the view alive in case a listener drops the last owner while it is being told.
    // The observer list is copied so that observers may add or remove themselves during the loop.
    auto keep = shared_from_this();
    for (auto& weak : std::vector(m_observers)) {
        if (auto observer = weak.lock())
            observer->scrollViewDidChangeContentSize(*this);
    }
}

// With a top inset of 64, the content rests no higher than offset y -64.
CGPoint UIScrollView::minimumContentOffset() const { return { -m_contentInset.left, -m_contentInset.top }; }

CGPoint UIScrollView::maximumContentOffset() const
{
    CGPoint minimum = minimumContentOffset();
    CGSize size = bounds().size;
    // With a content height of 1000, a bottom inset of 0 and a bounds height of 568, the maximum y
    // is 432. Content shorter than the view gives the minimum, so the maximum is never below the
    // minimum.
    return { std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

void UIScrollView::addScrollObserver(const std::shared_ptr<UIScrollViewObserver>& observer)
{
    if (!observer)
        return;
    // Removing the observer first keeps a single entry per observer.
    removeScrollObserver(observer.get());
    m_observers.push_back(observer);
}

void UIScrollView::removeScrollObserver(const UIScrollViewObserver* observer)
{
    std::erase_if(m_observers, [observer](auto& weak) {
        auto held = weak.lock();
        // Entries whose observer has expired are pruned on every removal too.
        return !held || held.get() == observer;
    });
}

void UIScrollView::notify(const std::function<void(UIScrollViewDelegate&)>& tell)
{
    auto keep = shared_from_this();
    for (auto& weak : std::vector(m_observers)) {
        if (auto observer = weak.lock())
            tell(*observer);
    }
    if (auto delegate = m_delegate.lock())
        tell(*delegate);
}

void UIScrollView::moveContentTo(CGPoint offset)
{
    if (offset == contentOffset())
        return;
    auto keep = shared_from_this();
    setBoundsOrigin(offset);
    didScroll();
    notify([this](UIScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated)
{
    stopAnimation();
    // An animation to the offset already shown is not started. moveContentTo then returns without
    // telling anyone.
    if (animated && offset != contentOffset())
        animateContentTo(offset, false);
    else
        moveContentTo(offset);
}

bool UIScrollView::beginDragging()
{
    if (!m_scrollEnabled)
        return false;
    auto keep = shared_from_this();
    stopAnimation();
    // Both OnDrag and Interactive resign the first responder when the drag begins.
    if (m_dismissMode != UIScrollViewKeyboardDismissModeNone) {
        if (auto responder = UIView::currentFirstResponder())
            responder->resignFirstResponder();
    }
    m_dragging = true;
    notify([this](UIScrollViewDelegate& d) { d.scrollViewWillBeginDragging(*this); });
    return true;
}

void UIScrollView::moveDragBy(CGPoint translation)
{
    if (!m_dragging)
        return;
    CGPoint offset = contentOffset();
    // The translation is subtracted: a finger moving down by 30 from offset 0 gives offset -30,
    // past the minimum.
    moveContentTo({ offset.x - translation.x, offset.y - translation.y });
}

void UIScrollView::endDragging()
{
    if (!m_dragging)
        return;
    auto keep = shared_from_this();
    m_dragging = false;
    // If the content was pulled to -30 and the minimum is 0, it rests at 0, so willDecelerate is
    // true.
    bool willDecelerate = restingOffset() != contentOffset();
    notify([this, willDecelerate](UIScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, willDecelerate); });
    // Those who heard may have moved the content or changed the insets (a refresh that starts).
    if (m_animation.running || m_dragging)
        return;
    // The resting offset is computed again, because listeners may have changed the insets.
    CGPoint target = restingOffset();
    if (target != contentOffset())
        animateContentTo(target, true);
}

void UIScrollView::dragBy(CGPoint translation)
{
    if (!beginDragging())
        return;
    moveDragBy(translation);
    endDragging();
}

void UIScrollView::keepOffsetInRange()
{
    // Skipped while the finger or an animation moves the content. Only the upper end is clamped.
    if (m_dragging || m_animation.running)
        return;
    CGPoint offset = contentOffset();
    CGPoint maximum = maximumContentOffset();
    moveContentTo({ std::min(offset.x, maximum.x), std::min(offset.y, maximum.y) });
}

CGPoint UIScrollView::restingOffset() const
{
    CGPoint offset = contentOffset();
    CGSize size = bounds().size;
    if (m_paging) {
        if (size.width > 0)
            offset.x = std::round(offset.x / size.width) * size.width;
        if (size.height > 0)
            offset.y = std::round(offset.y / size.height) * size.height;
    }
    CGPoint minimum = minimumContentOffset();
    CGPoint maximum = maximumContentOffset();
    return { std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) };
}

void UIScrollView::animateContentTo(CGPoint offset, bool deceleration)
{
    stopAnimation();
    auto& loop = RunLoop::main();
    m_animation = Animation { true, deceleration, contentOffset(), offset, loop.now(), 0 };
    std::weak_ptr<UIScrollView> weak = std::static_pointer_cast<UIScrollView>(shared_from_this());
    m_animation.timer = loop.schedule(kScrollAnimationStep, true, [weak] {
        if (auto self = weak.lock())
            self->stepAnimation();
    });
}

void UIScrollView::stepAnimation()
{
    if (!m_animation.running)
        return;
    auto keep = shared_from_this();
    // t is the fraction of the duration that has passed. The small margin lets the last tick land
    // on the target exactly.
    double t = (RunLoop::main().now() - m_animation.start) / kScrollAnimationDuration;
    if (t < 1 - 1e-9) {
        // Eased in and out, as the platform's scrolling moves.
        double eased = (1 - std::cos(std::numbers::pi * t)) / 2;
        CGPoint from = m_animation.from, to = m_animation.to;
        moveContentTo({ from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased });
        return;
    }
    // These are copied before stopAnimation resets m_animation. The end is reported after the
    // final move, so isDecelerating is already false when listeners hear.
    bool deceleration = m_animation.deceleration;
    CGPoint to = m_animation.to;
    stopAnimation();
    moveContentTo(to);
    if (deceleration)
        notify([this](UIScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
    else
        notify([this](UIScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*this); });
}

void UIScrollView::stopAnimation()
{
    if (m_animation.timer)
        RunLoop::main().cancel(m_animation.timer);
    // The reset state has running false and timer 0.
    m_animation = Animation {};
}
