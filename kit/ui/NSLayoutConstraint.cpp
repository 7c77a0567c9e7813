/*
 * Builds constraints and installs or removes them in views. constraintWithItem sets every field
 * once; setActive(true) finds the nearest common ancestor of the two items and hands the
 * constraint to that view's addConstraint, and setActive(false) asks the owner to remove it and
 * then clears the active flag and the owner. The activating path here does not itself assign
 * m_active or m_owner.
 */
#include "ui/NSLayoutConstraint.h"

#include "ui/UIView.h"

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(const std::shared_ptr<UIView>& view1,
    NSLayoutAttribute attribute1, NSLayoutRelation relation, const std::shared_ptr<UIView>& view2,
    NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant)
{
    // The constructor is private, so make_shared cannot reach it.
    auto constraint = std::shared_ptr<NSLayoutConstraint>(new NSLayoutConstraint);
    constraint->m_firstItem = view1;
    constraint->m_firstAttribute = attribute1;
    constraint->m_relation = relation;
    constraint->m_secondItem = view2;
    // With no second item, the second attribute is NotAnAttribute whatever the caller passed.
    constraint->m_secondAttribute = view2 ? attribute2 : NSLayoutAttributeNotAnAttribute;
    constraint->m_multiplier = multiplier;
    constraint->m_constant = constant;
    return constraint;
}

void NSLayoutConstraint::setConstant(CGFloat constant)
{
    m_constant = constant;
    // An uninstalled constraint only stores the new value.
    if (auto owner = m_owner.lock())
        owner->setNeedsLayout();
}

namespace {

std::shared_ptr<UIView> commonAncestor(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b)
{
    if (!b)
        return a;
    // Climbs from a through its superviews, a included, and returns the first that b lies under;
    // nullptr when none is.
    for (auto v = a; v; v = v->superview()) {
        if (b->isDescendantOfView(v.get()))
            return v;
    }
    return nullptr;
}

} // namespace

void NSLayoutConstraint::setActive(bool active)
{
    // Activating twice does not install the constraint twice.
    if (active == m_active)
        return;
    if (!active) {
        // If the owner is gone, only the flag and the owner link are cleared.
        if (auto owner = m_owner.lock())
            owner->removeConstraint(std::static_pointer_cast<NSLayoutConstraint>(shared_from_this()));
        m_active = false;
        m_owner.reset();
        return;
    }
    auto first = firstItem();
    // With its first item gone, the constraint stays inactive.
    if (!first)
        return;
    // Items in two separate trees share no ancestor; the first item then holds the constraint.
    auto owner = commonAncestor(first, secondItem());
    (owner ? owner : first)->addConstraint(std::static_pointer_cast<NSLayoutConstraint>(shared_from_this()));
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
    // Null entries are skipped.
    for (auto& constraint : constraints) {
        if (constraint)
            constraint->setActive(true);
    }
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
    for (auto& constraint : constraints) {
        if (constraint)
            constraint->setActive(false);
    }
}
