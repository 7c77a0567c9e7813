/*
 * Image views built from an image take the image's size in points. Every layout pass runs the base
 * layout and then one process-wide hook.
 */
#include "ui/UIImageView.h"

namespace {

UIImageView::LayoutHook& layoutHookSlot()
{
    static UIImageView::LayoutHook hook;
    return hook;
}

} // namespace

std::shared_ptr<UIImageView> UIImageView::makeWithImage(const std::shared_ptr<UIImage>& image)
{
    auto view = UIView::make<UIImageView>();
    view->setImage(image);
    if (image)
        view->setFrame(CGRect { {}, image->size() });
    return view;
}

void UIImageView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The hook is read on each pass, so setting or clearing it affects the next layout of every
    // image view.
    if (auto& hook = layoutHookSlot())
        hook(std::static_pointer_cast<UIImageView>(shared_from_this()));
}

void UIImageView::setLayoutHook(LayoutHook hook) { layoutHookSlot() = std::move(hook); }

UIImageView::LayoutHook UIImageView::layoutHook() { return layoutHookSlot(); }
