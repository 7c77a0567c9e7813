/*
 * Keeps a stack of image contexts in a function-local static vector. Begin pushes a context and
 * end pops one. The current-context, image and stroke-colour calls act on the back entry, and do
 * nothing or return nullptr when the stack is empty.
 */
#include "ui/UIGraphics.h"

#include "ui/UIImage.h"
#include "ui/UIScreen.h"

#include <cmath>

namespace {

std::vector<UIGraphicsImageContext>& contexts()
{
    static std::vector<UIGraphicsImageContext> stack;
    return stack;
}

} // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale)
{
    // A scale that is zero, negative or NaN falls back to the main screen's scale.
    if (!(scale > 0))
        scale = UIScreen::mainScreen().scale();
    UIGraphicsImageContext context;
    context.scale = scale;
    // Points round up to whole pixels, so a width of 10.5 at scale 2 gives ceil(21.0) = 21 pixels;
    // a negative size clamps to 0.
    context.pixelWidth = std::max(0, static_cast<int>(std::ceil(std::max<CGFloat>(0, size.width) * scale)));
    context.pixelHeight = std::max(0, static_cast<int>(std::ceil(std::max<CGFloat>(0, size.height) * scale)));
    // Four bytes a pixel, all 255 when opaque and all 0 otherwise.
    context.rgba.assign(static_cast<size_t>(context.pixelWidth) * context.pixelHeight * 4, opaque ? 255 : 0);
    contexts().push_back(std::move(context));
}

UIGraphicsImageContext* UIGraphicsGetCurrentContext() { return contexts().empty() ? nullptr : &contexts().back(); }

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    auto* context = UIGraphicsGetCurrentContext();
    if (!context)
        return nullptr;
    return UIImage::imageWithPixels(context->pixelWidth, context->pixelHeight, context->rgba, context->scale);
}

void UIGraphicsEndImageContext()
{
    if (!contexts().empty())
        contexts().pop_back();
}

void UIGraphicsSetStrokeColor(const UIColor& color)
{
    if (auto* context = UIGraphicsGetCurrentContext())
        context->strokeColor = color;
}
