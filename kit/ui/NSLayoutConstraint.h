#pragma once
// One layout relation: firstItem.firstAttribute = secondItem.secondAttribute × multiplier + constant.
// Items are held weakly; the view a constraint is installed in holds it. Only `constant` changes
// after creation, as on the platform.

#include "foundation/NSObject.h"
#include "ui/Geometry.h"

#include <memory>
#include <vector>

class UIView;

enum NSLayoutAttribute : long {
    NSLayoutAttributeNotAnAttribute = 0,
    NSLayoutAttributeLeft = 1,
    NSLayoutAttributeRight = 2,
    NSLayoutAttributeTop = 3,
    NSLayoutAttributeBottom = 4,
    NSLayoutAttributeLeading = 5,
    NSLayoutAttributeTrailing = 6,
    NSLayoutAttributeWidth = 7,
    NSLayoutAttributeHeight = 8,
    NSLayoutAttributeCenterX = 9,
    NSLayoutAttributeCenterY = 10,
};

enum NSLayoutRelation : long {
    NSLayoutRelationLessThanOrEqual = -1,
    NSLayoutRelationEqual = 0,
    NSLayoutRelationGreaterThanOrEqual = 1,
};

class NSLayoutConstraint : public NSObject {
public:
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(const std::shared_ptr<UIView>& view1,
        NSLayoutAttribute attribute1, NSLayoutRelation relation, const std::shared_ptr<UIView>& view2,
        NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant);

    std::string className() const override { return "NSLayoutConstraint"; }

    std::shared_ptr<UIView> firstItem() const { return m_firstItem.lock(); }
    NSLayoutAttribute firstAttribute() const { return m_firstAttribute; }
    NSLayoutRelation relation() const { return m_relation; }
    std::shared_ptr<UIView> secondItem() const { return m_secondItem.lock(); }
    NSLayoutAttribute secondAttribute() const { return m_secondAttribute; }
    CGFloat multiplier() const { return m_multiplier; }
    CGFloat constant() const { return m_constant; }
    void setConstant(CGFloat constant);
    float priority() const { return m_priority; }
    void setPriority(float priority) { m_priority = priority; }

    // Active: installed in the nearest common ancestor of its items (the first item alone when
    // there is no second).
    bool isActive() const { return m_active; }
    void setActive(bool active);
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

    // The view the constraint is installed in.
    std::shared_ptr<UIView> owner() const { return m_owner.lock(); }

private:
    friend class UIView;
    NSLayoutConstraint() = default;

    std::weak_ptr<UIView> m_firstItem;
    NSLayoutAttribute m_firstAttribute { NSLayoutAttributeNotAnAttribute };
    NSLayoutRelation m_relation { NSLayoutRelationEqual };
    std::weak_ptr<UIView> m_secondItem;
    NSLayoutAttribute m_secondAttribute { NSLayoutAttributeNotAnAttribute };
    CGFloat m_multiplier { 1 };
    CGFloat m_constant { 0 };
    float m_priority { 1000 };
    bool m_active { false };
    std::weak_ptr<UIView> m_owner;
};
