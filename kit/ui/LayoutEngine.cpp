/*
 * Lays out constrained views by relaxation. collect walks the tree under the root and gathers each
 * constraint whose first item is a proper descendant, grouped by that view in first-seen order.
 * settle turns one view's constraints into targets per axis in root coordinates and resolves them
 * into a frame relative to its superview. solve repeats settle over every gathered view until no
 * frame moves or maxPasses runs out, so the last frames computed stand.
 */
#include "ui/LayoutEngine.h"

#include "ui/NSLayoutConstraint.h"
#include "ui/UIView.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// The bound that ends contradictions and cycles, which would otherwise move frames on every pass.
constexpr int maxPasses = 64;

bool isHorizontal(NSLayoutAttribute attribute)
{
    switch (attribute) {
    case NSLayoutAttributeLeft:
    case NSLayoutAttributeRight:
    case NSLayoutAttributeLeading:
    case NSLayoutAttributeTrailing:
    case NSLayoutAttributeWidth:
    case NSLayoutAttributeCenterX:
        return true;
    default:
        return false;
    }
}

// The attribute's value in root coordinates.
CGFloat valueOf(const UIView& view, NSLayoutAttribute attribute)
{
    // Values are in root coordinates so that views under different parents can be compared; an
    // attribute not listed yields 0.
    CGPoint origin = view.originInRoot();
    CGSize size = view.frame().size;
    switch (attribute) {
    case NSLayoutAttributeLeft:
    case NSLayoutAttributeLeading: return origin.x;
    case NSLayoutAttributeRight:
    case NSLayoutAttributeTrailing: return origin.x + size.width;
    case NSLayoutAttributeTop: return origin.y;
    case NSLayoutAttributeBottom: return origin.y + size.height;
    case NSLayoutAttributeWidth: return size.width;
    case NSLayoutAttributeHeight: return size.height;
    case NSLayoutAttributeCenterX: return origin.x + size.width / 2;
    case NSLayoutAttributeCenterY: return origin.y + size.height / 2;
    default: return 0;
    }
}

// One axis's targets. Each is set by the last constraint that names it, and an absent one is not
// fixed.
struct Axis {
    std::optional<CGFloat> low, high, centre, size;
};

void collect(UIView& view, UIView& root, std::vector<UIView*>& order,
    std::map<UIView*, std::vector<NSLayoutConstraint*>>& byView, std::vector<std::shared_ptr<NSObject>>& alive)
{
    // A constraint may be stored on any view in the tree; it counts only when its first item lies
    // strictly below the root, so the root itself is never moved.
    for (auto& constraint : view.constraints()) {
        auto first = constraint->firstItem();
        if (!first || first.get() == &root || !first->isDescendantOfView(&root))
            continue;
        // Strong references to each constraint and its first item, held until solve returns.
        alive.push_back(constraint);
        alive.push_back(first);
        auto& list = byView[first.get()];
        // A view joins the order at its first constraint, in the depth-first order the walk meets
        // the constraints.
        if (list.empty())
            order.push_back(first.get());
        list.push_back(constraint.get());
    }
    for (auto& child : view.subviews())
        collect(*child, root, order, byView, alive);
}

CGRect settle(UIView& view, const std::vector<NSLayoutConstraint*>& constraints)
{
    Axis horizontal, vertical;
    for (auto* constraint : constraints) {
        auto attribute = constraint->firstAttribute();
        auto second = constraint->secondItem();
        CGFloat target = constraint->constant();
        // Target = constant + second value × multiplier. A top equal to a view whose bottom is at
        // root y 100, offset 8, gives 108; a left of 10 with no second item, in a parent at root x
        // 50, gives 60.
        if (second) {
            target += valueOf(*second, constraint->secondAttribute()) * constraint->multiplier();
        } else if (attribute != NSLayoutAttributeWidth && attribute != NSLayoutAttributeHeight) {
            // A position without a second item is taken from the superview's origin.
            if (auto parent = view.superview())
                target += isHorizontal(attribute) ? parent->originInRoot().x : parent->originInRoot().y;
        }
        // An inequality is applied only while it is violated, and then it acts as an equality on
        // its attribute.
        if (constraint->relation() != NSLayoutRelationEqual) {
            CGFloat current = valueOf(view, attribute);
            bool holds = constraint->relation() == NSLayoutRelationGreaterThanOrEqual ? current >= target : current <= target;
            if (holds)
                continue;
        }
        Axis& axis = isHorizontal(attribute) ? horizontal : vertical;
        switch (attribute) {
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeLeading:
        case NSLayoutAttributeTop: axis.low = target; break;
        case NSLayoutAttributeRight:
        case NSLayoutAttributeTrailing:
        case NSLayoutAttributeBottom: axis.high = target; break;
        case NSLayoutAttributeCenterX:
        case NSLayoutAttributeCenterY: axis.centre = target; break;
        case NSLayoutAttributeWidth:
        case NSLayoutAttributeHeight: axis.size = target; break;
        default: break;
        }
    }

    // Size comes first from a fixed size, then from low and high, then from either one and the
    // centre, else stays current. Low 10 and high 110 give size 100 at 10; a centre of 50 with
    // size 20 gives position 40.
    auto resolve = [](const Axis& axis, CGFloat position, CGFloat size) {
        if (axis.size)
            size = *axis.size;
        else if (axis.low && axis.high)
            size = *axis.high - *axis.low;
        else if (axis.low && axis.centre)
            size = 2 * (*axis.centre - *axis.low);
        else if (axis.high && axis.centre)
            size = 2 * (*axis.high - *axis.centre);
        // Contradictory targets such as high below low are clamped to a size of 0 rather than a
        // negative size.
        size = std::max<CGFloat>(0, size);
        if (axis.low)
            position = *axis.low;
        else if (axis.high)
            position = *axis.high - size;
        else if (axis.centre)
            position = *axis.centre - size / 2;
        return std::pair { position, size };
    };

    CGPoint origin = view.originInRoot();
    CGRect frame = view.frame();
    auto [x, width] = resolve(horizontal, origin.x, frame.size.width);
    auto [y, height] = resolve(vertical, origin.y, frame.size.height);
    // The frame is converted back into the superview's coordinates, because setFrame takes frames
    // relative to the parent.
    CGPoint parentOrigin = view.superview() ? view.superview()->originInRoot() : CGPoint {};
    return CGRectMake(x - parentOrigin.x, y - parentOrigin.y, width, height);
}

bool near(CGRect a, CGRect b)
{
    // The tolerance keeps floating-point noise from counting as a move and forcing another pass.
    auto close = [](CGFloat p, CGFloat q) { return std::fabs(p - q) < 1e-9; };
    return close(a.origin.x, b.origin.x) && close(a.origin.y, b.origin.y) && close(a.size.width, b.size.width)
        && close(a.size.height, b.size.height);
}

} // namespace

void LayoutEngine::solve(UIView& root)
{
    std::vector<UIView*> order;
    std::map<UIView*, std::vector<NSLayoutConstraint*>> byView;
    // A view that changes size may change the tree (a list brings other cells in, a cell re-pins
    // what it shows): what the pass took stays alive until it ends.
    std::vector<std::shared_ptr<NSObject>> alive;
    collect(root, root, order, byView, alive);
    if (order.empty())
        return;
    // A view placed early in the order that depends on a later one catches up only in the next
    // pass, which is why passes repeat.
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool moved = false;
        for (auto* view : order) {
            CGRect frame = settle(*view, byView[view]);
            // Frames are set as soon as each view is settled, so later views in the same pass
            // already see the new values.
            if (!near(frame, view->frame())) {
                view->setFrame(frame);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
}
