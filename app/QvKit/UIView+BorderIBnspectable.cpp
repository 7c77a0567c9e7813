/*
 * Maps whole-point storyboard values onto the view's layer: the setters write the layer's fields
 * directly, and the getters read them back through truncatedPoints.
 */
#include "QvKit/UIView+BorderIBnspectable.h"

#include "ui/UIView.h"

#include <cmath>
#include <limits>

namespace {

// The layer's value may have been set directly to anything; an out-of-range cast would be undefined.
std::int64_t truncatedPoints(CGFloat value)
{
    if (std::isnan(value))
        return 0;
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    if (value <= static_cast<CGFloat>(lowest))
        return lowest;
    if (value >= static_cast<CGFloat>(highest))
        return highest;
    // Examples: NaN gives 0, 6.7 gives 6, -2.5 gives -2, and 1e30 is stopped above at the largest
    // int64.
    return static_cast<std::int64_t>(value);
}

} // namespace

void UIViewBorderIBnspectable::setCornerRadius(UIView& view, std::int64_t cornerRadius)
{
    view.layer().cornerRadius = static_cast<CGFloat>(cornerRadius);
    // Masking also clips the layer's content and subviews to the rounded corners; a radius of 0 or
    // below turns it off again.
    view.layer().masksToBounds = cornerRadius > 0;
}

std::int64_t UIViewBorderIBnspectable::cornerRadius(const UIView& view) { return truncatedPoints(view.layer().cornerRadius); }

void UIViewBorderIBnspectable::setBorderWidth(UIView& view, std::int64_t borderWidth)
{
    // Any value, negative ones included, is stored as it is.
    view.layer().borderWidth = static_cast<CGFloat>(borderWidth);
}

std::int64_t UIViewBorderIBnspectable::borderWidth(const UIView& view) { return truncatedPoints(view.layer().borderWidth); }

void UIViewBorderIBnspectable::setBorderColor(UIView& view, std::optional<UIColor> borderColor)
{
    view.layer().borderColor = borderColor;
}

std::optional<UIColor> UIViewBorderIBnspectable::borderColor(const UIView& view) { return view.layer().borderColor; }
