#include "ui/UIEventDelivery.h"

#include "ui/UIGestureRecognizer.h"
#include "ui/UIView.h"

namespace {

bool isShown(const UIView& view) { return !view.isHidden() && view.alpha() > 0.01; }

bool contains(CGPoint origin, CGSize size, CGPoint point)
{
    return point.x >= origin.x && point.x < origin.x + size.width && point.y >= origin.y
        && point.y < origin.y + size.height;
}

} // namespace

std::shared_ptr<UIView> viewBlockingTap(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return nullptr;
    for (auto v = view; v; v = v->superview()) {
        if (!isShown(*v) || !v->isUserInteractionEnabled())
            return v;
    }
    CGPoint origin = view->originInRoot();
    CGPoint point { origin.x + view->frame().width() / 2, origin.y + view->frame().height() / 2 };
    for (auto v = view, parent = view->superview(); parent; v = parent, parent = parent->superview()) {
        const auto& siblings = parent->subviews();
        bool inFront = false;
        for (auto& sibling : siblings) {
            if (sibling == v) {
                inFront = true;
                continue;
            }
            if (!inFront || !isShown(*sibling) || !sibling->isUserInteractionEnabled())
                continue;
            if (contains(sibling->originInRoot(), sibling->frame().size, point))
                return sibling;
        }
    }
    return nullptr;
}

bool deliverTap(const std::shared_ptr<UIView>& view, unsigned taps, unsigned touches)
{
    if (!view || viewBlockingTap(view))
        return false;
    if (view->handleTap())
        return true;
    for (auto v = view; v; v = v->superview()) {
        for (auto& recognizer : std::vector(v->gestureRecognizers())) {
            if (recognizer->isEnabled() && recognizer->recognizesTap(taps, touches)) {
                recognizer->fire();
                return true;
            }
        }
    }
    return false;
}
