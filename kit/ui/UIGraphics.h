#pragma once
// Drawing into an image context, as the platform's UIGraphics functions: begin a context of a
// size in points at a scale (0: the screen's), draw paths into it (UIBezierPath::stroke) with the
// stroke colour set here, take the image, end it. Contexts nest; drawing goes to the innermost.
// Main thread only.
//
//   UIGraphicsBeginImageContextWithOptions({ 50, 50 }, false, 0);
//   UIGraphicsSetStrokeColor(UIColor::redColor());
//   UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 50, 50))->stroke();
//   auto image = UIGraphicsGetImageFromCurrentImageContext();
//   UIGraphicsEndImageContext();

#include "ui/Geometry.h"
#include "ui/UIColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class UIImage;

// opaque: the context starts white instead of transparent.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// The drawing so far; nullptr outside a context.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
// [color setStroke]: the colour later strokes in the current context use (black at first).
void UIGraphicsSetStrokeColor(const UIColor& color);

// The current context's pixels, for the path that strokes into it.
struct UIGraphicsImageContext {
    int pixelWidth { 0 };
    int pixelHeight { 0 };
    double scale { 1 };
    UIColor strokeColor { UIColor::blackColor() };
    std::vector<std::uint8_t> rgba;
};
// nullptr outside a context.
UIGraphicsImageContext* UIGraphicsGetCurrentContext();
