#include "ui/UIView.h"

#include <algorithm>

void UIView::attach(const std::shared_ptr<UIView>& view)
{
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
    if (!view || view.get() == this)
        return;
    auto keep = view;
    if (view->superview().get() == this) {
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        m_subviews.erase(it);
    } else {
        view->removeFromSuperview();
    }
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<long>(index), keep);
    attach(keep);
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view)
{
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
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    parent->willRemoveSubview(self);
    auto it = std::find(parent->m_subviews.begin(), parent->m_subviews.end(), self);
    if (it != parent->m_subviews.end())
        parent->m_subviews.erase(it);
    m_superview.reset();
    didMoveToSuperview();
    notifyMovedToWindow();
}

void UIView::notifyMovedToWindow()
{
    didMoveToWindow();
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
    return parent ? parent->window() : nullptr;
}

std::shared_ptr<UIView> UIView::viewWithTag(long tag)
{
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
    if (frame.size != m_frame.size)
        m_needsLayout = true;
    m_frame = frame;
}

bool UIView::isVisibleInTree() const
{
    for (const UIView* v = this; v; v = v->m_superview.lock().get()) {
        if (v->m_hidden || v->m_alpha <= 0.01)
            return false;
    }
    return true;
}

void UIView::layoutSubviews() { }

void UIView::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    for (auto& child : std::vector(m_subviews))
        child->layoutIfNeeded();
}

bool UIView::endEditing(bool force)
{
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
    m_gestures.push_back(recognizer);
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    m_constraints.push_back(constraint);
    setNeedsLayout();
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint)
{
    std::erase(m_constraints, constraint);
    setNeedsLayout();
}
