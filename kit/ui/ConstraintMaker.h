#pragma once
// The constraint builder, in the forms the application uses, reached through
// UIView::makeConstraints / updateConstraints / remakeConstraints:
//
//   view->makeConstraints([&](ConstraintMaker& make) {
//       make.edges().equalTo(container).insets({ 1, 0, 1, 0 });
//       make.height().equalTo(0);                                  // fixed size
//       make.top().equalTo(above, NSLayoutAttributeBottom).offset(8);
//       make.bottom().equalTo(container).offset(-keyboardHeight);
//       make.centerY().equalTo(other);
//       make.left().equalTo(other).offset(10);
//       handle = make.top().equalTo(header).offset(-50).constraint();
//   });
//
// equalTo(view) pairs each attribute with the same one of `view`; equalTo(number) fixes a size, or
// places an edge or centre that far from the same one of the superview.

#include "ui/Geometry.h"
#include "ui/NSLayoutConstraint.h"

#include <memory>
#include <vector>

class UIView;

class ConstraintMaker {
public:
    class Item {
    public:
        Item& left() { return add(NSLayoutAttributeLeft); }
        Item& right() { return add(NSLayoutAttributeRight); }
        Item& top() { return add(NSLayoutAttributeTop); }
        Item& bottom() { return add(NSLayoutAttributeBottom); }
        Item& leading() { return add(NSLayoutAttributeLeading); }
        Item& trailing() { return add(NSLayoutAttributeTrailing); }
        Item& width() { return add(NSLayoutAttributeWidth); }
        Item& height() { return add(NSLayoutAttributeHeight); }
        Item& centerX() { return add(NSLayoutAttributeCenterX); }
        Item& centerY() { return add(NSLayoutAttributeCenterY); }

        Item& equalTo(const std::shared_ptr<UIView>& view);
        Item& equalTo(const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute);
        Item& equalTo(CGFloat value);
        // The same constant for every attribute of the item.
        Item& offset(CGFloat offset);
        // Per edge; right and bottom insets move inward (negative constants).
        Item& insets(UIEdgeInsets insets);
        Item& multipliedBy(CGFloat multiplier);

        // The constraint made for the item's first attribute (nullptr before equalTo).
        std::shared_ptr<NSLayoutConstraint> constraint() const;
        const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return m_constraints; }

    private:
        friend class ConstraintMaker;
        explicit Item(std::shared_ptr<UIView> view)
            : m_view(std::move(view))
        {
        }
        Item& add(NSLayoutAttribute attribute);
        Item& relate(const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute);
        void rebuild();
        void applyConstants();

        std::shared_ptr<UIView> m_view;
        std::vector<NSLayoutAttribute> m_attributes;
        std::shared_ptr<UIView> m_secondView;
        NSLayoutAttribute m_secondAttribute { NSLayoutAttributeNotAnAttribute };
        bool m_fixed { false };
        CGFloat m_value { 0 };
        CGFloat m_multiplier { 1 };
        std::vector<CGFloat> m_constants;
        std::vector<std::shared_ptr<NSLayoutConstraint>> m_constraints;
    };

    Item& left() { return item().left(); }
    Item& right() { return item().right(); }
    Item& top() { return item().top(); }
    Item& bottom() { return item().bottom(); }
    Item& leading() { return item().leading(); }
    Item& trailing() { return item().trailing(); }
    Item& width() { return item().width(); }
    Item& height() { return item().height(); }
    Item& centerX() { return item().centerX(); }
    Item& centerY() { return item().centerY(); }
    Item& edges() { return item().top().left().bottom().right(); }
    Item& size() { return item().width().height(); }
    Item& center() { return item().centerX().centerY(); }

private:
    friend class UIView;
    explicit ConstraintMaker(std::shared_ptr<UIView> view)
        : m_view(std::move(view))
    {
    }
    Item& item();
    // Every constraint the block described, in order.
    std::vector<std::shared_ptr<NSLayoutConstraint>> made() const;

    std::shared_ptr<UIView> m_view;
    std::vector<std::unique_ptr<Item>> m_items;
};
