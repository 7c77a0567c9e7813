/*
 * Collects the items a constraint block describes. Each item is a list of attributes of the
 * maker's view, one relation (to another view or to a fixed number), a multiplier and a constant
 * per attribute. Its NSLayoutConstraint objects are rebuilt whenever the attributes, the relation
 * or the multiplier change, while offset and insets only rewrite the constants of the existing
 * ones. made gathers every item's constraints in item order.
 */
#include "ui/ConstraintMaker.h"

#include "ui/UIView.h"

namespace {

bool isSize(NSLayoutAttribute attribute)
{
    return attribute == NSLayoutAttributeWidth || attribute == NSLayoutAttributeHeight;
}

} // namespace

ConstraintMaker::Item& ConstraintMaker::item()
{
    // Items are held by unique_ptr so the references handed back to the block stay valid as the
    // vector grows.
    m_items.push_back(std::unique_ptr<Item>(new Item(m_view)));
    return *m_items.back();
}

std::vector<std::shared_ptr<NSLayoutConstraint>> ConstraintMaker::made() const
{
    std::vector<std::shared_ptr<NSLayoutConstraint>> all;
    for (auto& item : m_items)
        all.insert(all.end(), item->m_constraints.begin(), item->m_constraints.end());
    return all;
}

ConstraintMaker::Item& ConstraintMaker::Item::add(NSLayoutAttribute attribute)
{
    // A new attribute starts with constant 0, keeping m_constants parallel to m_attributes;
    // constants already set for earlier attributes are kept.
    m_attributes.push_back(attribute);
    m_constants.push_back(0);
    rebuild();
    return *this;
}

ConstraintMaker::Item& ConstraintMaker::Item::equalTo(const std::shared_ptr<UIView>& view)
{
    // NotAnAttribute means each attribute is paired with the same attribute of `view` when the
    // constraints are rebuilt.
    return relate(view, NSLayoutAttributeNotAnAttribute);
}

ConstraintMaker::Item& ConstraintMaker::Item::equalTo(const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute)
{
    return relate(view, attribute);
}

ConstraintMaker::Item& ConstraintMaker::Item::equalTo(CGFloat value)
{
    m_fixed = true;
    m_value = value;
    // A number replaces any earlier view relation, so the latest equalTo decides the item's shape.
    m_secondView = nullptr;
    rebuild();
    return *this;
}

ConstraintMaker::Item& ConstraintMaker::Item::relate(const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute)
{
    m_fixed = false;
    m_secondView = view;
    m_secondAttribute = attribute;
    rebuild();
    return *this;
}

ConstraintMaker::Item& ConstraintMaker::Item::offset(CGFloat offset)
{
    // One value for all: edges().offset(8) gives top, left, bottom and right each +8, with no sign
    // flip.
    for (auto& constant : m_constants)
        constant = offset;
    applyConstants();
    return *this;
}

ConstraintMaker::Item& ConstraintMaker::Item::insets(UIEdgeInsets insets)
{
    // Only edge attributes take an inset; size and centre constants stay as they were. On edges,
    // insets {1, 0, 1, 0} give top 1, left 0, bottom −1, right 0.
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        switch (m_attributes[i]) {
        case NSLayoutAttributeTop: m_constants[i] = insets.top; break;
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeLeading: m_constants[i] = insets.left; break;
        case NSLayoutAttributeBottom: m_constants[i] = -insets.bottom; break;
        case NSLayoutAttributeRight:
        case NSLayoutAttributeTrailing: m_constants[i] = -insets.right; break;
        default: break;
        }
    }
    applyConstants();
    return *this;
}

ConstraintMaker::Item& ConstraintMaker::Item::multipliedBy(CGFloat multiplier)
{
    m_multiplier = multiplier;
    rebuild();
    return *this;
}

std::shared_ptr<NSLayoutConstraint> ConstraintMaker::Item::constraint() const
{
    return m_constraints.empty() ? nullptr : m_constraints.front();
}

void ConstraintMaker::Item::applyConstants()
{
    // A fixed item's constant is its value plus the per-attribute constant, so
    // height().equalTo(0).offset(5) gives 5; a view relation uses the constant alone.
    for (std::size_t i = 0; i < m_constraints.size() && i < m_constants.size(); ++i)
        m_constraints[i]->setConstant((m_fixed ? m_value : 0) + m_constants[i]);
}

// The constraints are made again when the shape of the item changes, so that constraint() is usable
// as soon as equalTo has been called; offsets change them in place. Nothing is installed until the
// block has run.
void ConstraintMaker::Item::rebuild()
{
    m_constraints.clear();
    // With no relation yet, the item makes no constraints, which is why constraint() is nullptr
    // before equalTo.
    if (!m_fixed && !m_secondView)
        return;
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        auto attribute = m_attributes[i];
        if (m_fixed) {
            if (isSize(attribute)) {
                // A fixed size has no second item and carries the number as its constant.
                m_constraints.push_back(NSLayoutConstraint::constraintWithItem(m_view, attribute,
                    NSLayoutRelationEqual, nullptr, NSLayoutAttributeNotAnAttribute, 1, m_value + m_constants[i]));
            } else {
                // A fixed position is measured from the same attribute of the view's superview at
                // the time the item is rebuilt.
                m_constraints.push_back(NSLayoutConstraint::constraintWithItem(m_view, attribute,
                    NSLayoutRelationEqual, m_view->superview(), attribute, 1, m_value + m_constants[i]));
            }
            continue;
        }
        // Example: top().equalTo(above, NSLayoutAttributeBottom) pairs top with above's bottom,
        // while top().equalTo(other) pairs top with top.
        auto second = m_secondAttribute == NSLayoutAttributeNotAnAttribute ? attribute : m_secondAttribute;
        m_constraints.push_back(NSLayoutConstraint::constraintWithItem(m_view, attribute, NSLayoutRelationEqual,
            m_secondView, second, m_multiplier, m_constants[i]));
    }
}
