#pragma once
// A view's layer border as properties a storyboard can set: corner radius and border width in
// whole points, and the border colour. Nothing is kept besides the layer's own values.
//
//   UIViewBorderIBnspectable::setCornerRadius(*button, 6);
//   UIViewBorderIBnspectable::setBorderColor(*button, UIColor::rgb(224, 224, 224));

#include "ui/UIColor.h"

#include <cstdint>
#include <optional>

class UIView;

class UIViewBorderIBnspectable {
public:
    // A radius above 0 also masks the layer's content to its bounds; 0 or less stops masking.
    static void setCornerRadius(UIView& view, std::int64_t cornerRadius);
    // The layer's radius, truncated toward zero.
    static std::int64_t cornerRadius(const UIView& view);
    static void setBorderWidth(UIView& view, std::int64_t borderWidth);
    // The layer's border width, truncated toward zero.
    static std::int64_t borderWidth(const UIView& view);
    // Absent clears the layer's border colour.
    static void setBorderColor(UIView& view, std::optional<UIColor> borderColor);
    // Absent when the layer has none.
    static std::optional<UIColor> borderColor(const UIView& view);
};
