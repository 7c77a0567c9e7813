/*
 * Keeps the view tree and the one process-wide focus pointer, maps frames into the coordinates of
 * the topmost ancestor, and drives layout, display and the constraint builder. insertSubview and
 * removeFromSuperview keep m_subviews and the child's weak superview link in step, then fire the
 * move hooks. The geometry helpers walk the superview chain. layoutIfNeeded solves constraints
 * from the top of the tree before running layoutSubviews on marked views. The builder records what
 * it made in m_builtConstraints so that update and remake can find it again.
 */
#include "ui/UIView.h"

#include "ui/ConstraintMaker.h"
#include "ui/LayoutEngine.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIGestureRecognizer.h"

#include <algorithm>

void UIView::attach(const std::shared_ptr<UIView>& view)
{
    // The child points at its parent before the hooks run, so didMoveToSuperview and
    // didMoveToWindow already see the new superview.
    view->m_superview = std::static_pointer_cast<UIView>(shared_from_this());
    didAddSubview(view);
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
    setNeedsLayout();
}

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    insertSubview(view, m_subviews.size());
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index)
{
    // A null view, or the view itself, is ignored.
    if (!view || view.get() == this)
        return;
    // Holds a strong reference, so that erasing or detaching the view cannot destroy it before it
    // is reinserted when the caller's pointer is the one held in a subview list.
    auto keep = view;
    // A move within the same parent erases the view without removeFromSuperview, so no removal
    // hooks fire; attach still fires the insertion hooks.
    if (view->superview().get() == this) {
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        m_subviews.erase(it);
    } else {
        view->removeFromSuperview();
    }
    // Clamped after removal, so a large index appends: moving a in [a,b,c] to index 3 erases it to
    // [b,c], clamps 3 to 2 and gives [b,c,a].
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<long>(index), keep);
    attach(keep);
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view)
{
    // Only the drawing order changes; no hooks fire, and a view that is not a subview is ignored.
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (it == m_subviews.end())
        return;
    m_subviews.erase(it);
    m_subviews.insert(m_subviews.begin(), view);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view)
{
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (it == m_subviews.end())
        return;
    m_subviews.erase(it);
    m_subviews.push_back(view);
}

void UIView::removeFromSuperview()
{
    auto parent = superview();
    if (!parent)
        return;
    // Keeps the view alive through the erase, since the parent's list may hold its last strong
    // reference.
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    parent->willRemoveSubview(self);
    auto it = std::find(parent->m_subviews.begin(), parent->m_subviews.end(), self);
    if (it != parent->m_subviews.end())
        parent->m_subviews.erase(it);
    // The link is cleared before the hooks, so didMoveToSuperview sees no superview; this is how a
    // text view drops the focus.
    m_superview.reset();
    didMoveToSuperview();
    notifyMovedToWindow();
}

void UIView::notifyMovedToWindow()
{
    didMoveToWindow();
    // Iterates over a copy, so a hook that adds or removes subviews does not invalidate the loop.
    for (auto& child : std::vector(m_subviews))
        child->notifyMovedToWindow();
}

bool UIView::isDescendantOfView(const UIView* view) const
{
    for (const UIView* v = this; v; v = v->m_superview.lock().get()) {
        if (v == view)
            return true;
    }
    return false;
}

std::shared_ptr<UIWindow> UIView::window() const
{
    auto parent = superview();
    // The base class never produces a window itself; a value comes only from an ancestor that
    // overrides window().
    return parent ? parent->window() : nullptr;
}

std::shared_ptr<UIView> UIView::viewWithTag(long tag)
{
    // Pre-order search: the view itself first, then the first match in subview order; as tags
    // default to 0, viewWithTag(0) on an untagged view returns that view.
    if (m_tag == tag)
        return std::static_pointer_cast<UIView>(shared_from_this());
    for (auto& child : m_subviews) {
        if (auto found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

std::shared_ptr<UIView> UIView::viewWithIdentifier(const std::string& identifier)
{
    if (m_identifier == identifier)
        return std::static_pointer_cast<UIView>(shared_from_this());
    for (auto& child : m_subviews) {
        if (auto found = child->viewWithIdentifier(identifier))
            return found;
    }
    return nullptr;
}

void UIView::setFrame(CGRect frame)
{
    // Inside an animation block the layer holds the move (and the resize) for the block's
    // duration, as the platform's implicit animations do; the frame itself is final at once.
    if (double duration = currentAnimationDuration(); duration > 0) {
        // Each changed part gets an animation under its own key path: a move alone adds only
        // "position".
        auto hold = [&](const char* keyPath) {
            auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
            animation->duration = duration;
            m_layer->addAnimation(animation, keyPath);
        };
        if (frame.origin != m_frame.origin)
            hold("position");
        if (frame.size != m_frame.size)
            hold("bounds");
    }
    // Only a size change marks the view for layout; a move leaves its subviews where they are.
    if (frame.size != m_frame.size)
        m_needsLayout = true;
    m_frame = frame;
}

void UIView::setCenter(CGPoint center)
{
    // Keeps the size and moves the origin so the centre lands on the point: size 100x40 and centre
    // (50,20) give origin (0,0).
    setFrame(CGRectMake(center.x - m_frame.size.width / 2, center.y - m_frame.size.height / 2, m_frame.size.width,
        m_frame.size.height));
}

CGPoint UIView::originInRoot() const
{
    CGPoint origin;
    for (const UIView* v = this; v; v = v->m_superview.lock().get()) {
        origin.x += v->m_frame.origin.x;
        origin.y += v->m_frame.origin.y;
    }
    return origin;
}

namespace {

// The ancestors of a view, itself first. The tree keeps them alive while the caller holds the view.
std::vector<const UIView*> chainOf(const UIView* view)
{
    std::vector<const UIView*> chain;
    for (auto v = view; v; v = v->superview().get())
        chain.push_back(v);
    return chain;
}

// The screen origins of a chain's views: the top's frame origin, then each frame origin moved
// by the parent's bounds origin.
std::vector<CGPoint> screenOrigins(const std::vector<const UIView*>& chain)
{
    std::vector<CGPoint> origins(chain.size());
    CGPoint origin;
    // Walks from the top of the chain (its last entry) down, adding each frame origin and
    // subtracting the parent's bounds origin: a scroll view at y 100 scrolled to y 40, holding a
    // row at y 200, puts the row at 100+200−40 = 260.
    for (size_t i = chain.size(); i-- > 0;) {
        CGRect frame = chain[i]->frame();
        origin.x += frame.origin.x;
        origin.y += frame.origin.y;
        if (i + 1 < chain.size()) {
            CGPoint scrolled = chain[i + 1]->bounds().origin;
            origin.x -= scrolled.x;
            origin.y -= scrolled.y;
        }
        origins[i] = origin;
    }
    return origins;
}

// One axis of `rect` cut by `clip`; false when nothing of it is left.
bool cutAxis(CGFloat& low, CGFloat& size, CGFloat clipLow, CGFloat clipSize)
{
    CGFloat high = low + size;
    // A span of no size is kept when its low edge is inside the half-open clip: with clip 0..10,
    // low 10 is dropped.
    if (size <= 0)
        return low >= clipLow && low < clipLow + clipSize;
    // Otherwise the span is intersected: 50..150 against 0..100 becomes low 50, size 50; spans
    // that only touch leave nothing.
    CGFloat cutLow = std::max(low, clipLow);
    CGFloat cutHigh = std::min(high, clipLow + clipSize);
    if (cutHigh <= cutLow)
        return false;
    low = cutLow;
    size = cutHigh - cutLow;
    return true;
}

} // namespace

CGRect UIView::frameInRoot() const
{
    // chainOf puts the view first, so front() is this view's origin; the transform is not applied.
    return CGRect { screenOrigins(chainOf(this)).front(), m_frame.size };
}

std::optional<CGRect> UIView::visibleRectInRoot() const
{
    auto chain = chainOf(this);
    for (auto v : chain) {
        // An alpha of 0.01 or less counts as transparent.
        if (v->m_hidden || v->m_alpha <= 0.01)
            return std::nullopt;
    }
    auto origins = screenOrigins(chain);
    CGRect rect { origins.front(), m_frame.size };
    // Starts past the view itself, so only ancestors clip; each clips with its on-screen frame,
    // not its bounds.
    for (size_t i = 1; i < chain.size(); ++i) {
        if (!chain[i]->clipsToBounds())
            continue;
        CGPoint clip = origins[i];
        CGSize clipSize = chain[i]->m_frame.size;
        if (!cutAxis(rect.origin.x, rect.size.width, clip.x, clipSize.width)
            || !cutAxis(rect.origin.y, rect.size.height, clip.y, clipSize.height))
            return std::nullopt;
    }
    return rect;
}

CGSize UIView::sizeThatFits(CGSize) const { return m_frame.size; }

void UIView::sizeToFit()
{
    // The current size is the limit; the base sizeThatFits returns it unchanged, so sizeToFit
    // changes only views whose class overrides it.
    CGSize size = sizeThatFits(m_frame.size);
    setFrame(CGRect { m_frame.origin, size });
}

void UIView::layoutSubviews() { }

void UIView::layoutIfNeeded()
{
    // The whole tree is one set of constraints, as in the platform's window.
    auto top = std::static_pointer_cast<UIView>(shared_from_this());
    while (auto parent = top->superview())
        top = parent;
    // Constraints are solved for the whole tree, but layoutSubtree then visits only this view's
    // subtree.
    LayoutEngine::solve(*top);
    layoutSubtree();
}

void UIView::layoutSubtree()
{
    if (m_needsLayout) {
        // Cleared before layoutSubviews, so a layoutSubviews that marks its own view again stays
        // marked for the next pass instead of looping; children are visited afterwards, so
        // subviews it resized are laid out in the same pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    for (auto& child : std::vector(m_subviews))
        child->layoutSubtree();
}

void UIView::displayIfNeeded()
{
    if (m_needsDisplay) {
        m_needsDisplay = false;
        // drawRect receives the bounds, whose origin is the scroll offset for a scroll view.
        drawRect(bounds());
    }
    for (auto& child : std::vector(m_subviews))
        child->displayIfNeeded();
}

namespace {

// Weak, so a destroyed view stops being first responder without resigning.
std::weak_ptr<UIView> s_firstResponder;

} // namespace

std::shared_ptr<UIView> UIView::currentFirstResponder() { return s_firstResponder.lock(); }

void UIView::setCurrentFirstResponder(const std::shared_ptr<UIView>& view) { s_firstResponder = view; }

bool UIView::endEditing(bool force)
{
    // The first responder found decides the result, and force makes it true even when resigning
    // fails; a view that is not first responder is never resigned, and the search stops at the
    // first subtree that reports true.
    if (isFirstResponder())
        return resignFirstResponder() || force;
    for (auto& child : std::vector(m_subviews)) {
        if (child->endEditing(force))
            return true;
    }
    return false;
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    // A null recognizer, or one already attached here, is ignored.
    if (!recognizer || std::find(m_gestures.begin(), m_gestures.end(), recognizer) != m_gestures.end())
        return;
    // A recognizer belongs to one view at a time.
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    m_gestures.push_back(recognizer);
    recognizer->setView(std::static_pointer_cast<UIView>(shared_from_this()));
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    auto it = std::find(m_gestures.begin(), m_gestures.end(), recognizer);
    if (it == m_gestures.end())
        return;
    m_gestures.erase(it);
    recognizer->setView(nullptr);
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    if (!constraint)
        return;
    // A constraint held by another view moves here; removal there clears its owner and active
    // flag, which are then set again below.
    if (auto owner = constraint->owner(); owner && owner.get() != this)
        owner->removeConstraint(constraint);
    // Adding the same constraint twice does not list it twice.
    if (std::find(m_constraints.begin(), m_constraints.end(), constraint) == m_constraints.end())
        m_constraints.push_back(constraint);
    constraint->m_owner = std::static_pointer_cast<UIView>(shared_from_this());
    constraint->m_active = true;
    setNeedsLayout();
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    auto it = std::find(m_constraints.begin(), m_constraints.end(), constraint);
    if (it == m_constraints.end())
        return;
    m_constraints.erase(it);
    constraint->m_owner.reset();
    constraint->m_active = false;
    setNeedsLayout();
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::builtConstraints() const
{
    std::vector<std::shared_ptr<NSLayoutConstraint>> out;
    for (auto& weak : m_builtConstraints) {
        if (auto constraint = weak.lock(); constraint && constraint->isActive())
            out.push_back(constraint);
    }
    return out;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::buildConstraints(const ConstraintBlock& block, bool update)
{
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    // Builder-made constraints turn off autoresizing translation for the view.
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker maker(self);
    if (block)
        block(maker);
    auto existing = builtConstraints();
    std::vector<std::shared_ptr<NSLayoutConstraint>> result;
    for (auto& constraint : maker.made()) {
        if (update) {
            // An old constraint matches when relation, both attributes, second item and multiplier
            // agree; it takes the new constant and is returned in place of the new constraint,
            // which is never activated.
            auto same = std::find_if(existing.begin(), existing.end(), [&](auto& old) {
                return old->firstAttribute() == constraint->firstAttribute() && old->relation() == constraint->relation()
                    && old->secondItem() == constraint->secondItem()
                    && old->secondAttribute() == constraint->secondAttribute()
                    && old->multiplier() == constraint->multiplier();
            });
            if (same != existing.end()) {
                (*same)->setConstant(constraint->constant());
                result.push_back(*same);
                continue;
            }
        }
        constraint->setActive(true);
        // Expired entries are pruned before each append, so the list does not grow with dead
        // constraints.
        std::erase_if(m_builtConstraints, [](auto& weak) { return weak.expired(); });
        m_builtConstraints.push_back(constraint);
        result.push_back(constraint);
    }
    return result;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::makeConstraints(const ConstraintBlock& block)
{
    return buildConstraints(block, false);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::updateConstraints(const ConstraintBlock& block)
{
    return buildConstraints(block, true);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::remakeConstraints(const ConstraintBlock& block)
{
    // Deactivates every active constraint built before and forgets the list, so the block starts
    // from nothing; ones already inactive are dropped as they are.
    for (auto& constraint : builtConstraints())
        constraint->setActive(false);
    m_builtConstraints.clear();
    return buildConstraints(block, false);
}
