/*
 * Decides whether a tap aimed at a view can land, and routes one that can. It goes to the view's
 * own handler, then to gesture recognizers up the superview chain, then to tap-inside handlers up
 * the chain. deliverTap does nothing unless viewBlockingTap finds no blocker.
 */
#include "ui/UIEventDelivery.h"

#include "ui/UIGestureRecognizer.h"
#include "ui/UIView.h"

namespace {

// An alpha at or below 0.01 counts as not shown.
bool isShown(const UIView& view) { return !view.isHidden() && view.alpha() > 0.01; }

bool contains(const CGRect& rect, CGPoint point)
{
    // Half-open: a point on the right or bottom edge is outside.
    return point.x >= rect.x() && point.x < rect.maxX() && point.y >= rect.y() && point.y < rect.maxY();
}

// The ancestor that clips a shown view away: the nearest that clips (a scroll view).
std::shared_ptr<UIView> clippingAncestor(const std::shared_ptr<UIView>& view)
{
    for (auto v = view->superview(); v; v = v->superview()) {
        if (v->clipsToBounds())
            return v;
    }
    // With no clipping ancestor, the superview is named as the blocker.
    return view->superview();
}

} // namespace

std::shared_ptr<UIView> viewBlockingTap(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return nullptr;
    if (!isShown(*view))
        return view;
    for (auto v = view->superview(); v; v = v->superview()) {
        if (!isShown(*v) || !v->isUserInteractionEnabled())
            return v;
    }
    auto visible = view->visibleRectInRoot();
    if (!visible)
        return clippingAncestor(view);
    // The tap point is the centre of the visible part: a visible rect at 0,100 sized 320 by 20
    // gives 160,110.
    CGPoint point { visible->x() + visible->width() / 2, visible->y() + visible->height() / 2 };
    for (auto v = view, parent = view->superview(); parent; v = parent, parent = parent->superview()) {
        const auto& siblings = parent->subviews();
        bool inFront = false;
        // Subviews run back to front, so only siblings after v, reached once inFront is set, can
        // cover it.
        for (auto& sibling : siblings) {
            if (sibling == v) {
                inFront = true;
                continue;
            }
            if (!inFront || !isShown(*sibling) || !sibling->isUserInteractionEnabled())
                continue;
            if (auto shown = sibling->visibleRectInRoot(); shown && contains(*shown, point))
                return sibling;
        }
    }
    return nullptr;
}

bool deliverTap(const std::shared_ptr<UIView>& view, unsigned taps, unsigned touches)
{
    if (!view || viewBlockingTap(view))
        return false;
    // A view that takes no interaction is not touched: the tap is its superview's.
    auto touched = view->isUserInteractionEnabled() ? view : view->superview();
    if (!touched)
        return false;
    // The view's own handler runs only when the view itself is touched, not when the tap fell
    // through to its superview.
    if (touched == view && view->handleTap())
        return true;
    bool recognized = false;
    // The first enabled recognizer that matches, on the nearest view, ends the search. If it
    // cancels touches, delivery stops there.
    for (auto v = touched; v && !recognized; v = v->superview()) {
        for (auto& recognizer : std::vector(v->gestureRecognizers())) {
            if (recognizer->isEnabled() && recognizer->recognizesTap(taps, touches)) {
                recognizer->fire();
                if (recognizer->cancelsTouchesInView())
                    return true;
                recognized = true;
                break;
            }
        }
    }
    for (auto v = touched; v; v = v->superview()) {
        if (v->handleTapInside())
            return true;
    }
    // True when a recognizer fired but no view took the tap inside.
    return recognized;
}
