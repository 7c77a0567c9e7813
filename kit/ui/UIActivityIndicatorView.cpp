/*
 * Keeps a spinner's size tied to its style and, while it hides when stopped, its visibility tied
 * to whether it animates.
 */
#include "ui/UIActivityIndicatorView.h"

UIActivityIndicatorView::UIActivityIndicatorView()
{
    setActivityIndicatorViewStyle(UIActivityIndicatorViewStyleWhite);
    // It starts stopped with hiding when stopped on, so it starts hidden.
    setHidden(true);
    setUserInteractionEnabled(false);
}

std::shared_ptr<UIActivityIndicatorView> UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyle style)
{
    auto view = UIView::make<UIActivityIndicatorView>();
    view->setActivityIndicatorViewStyle(style);
    return view;
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style)
{
    m_style = style;
    CGFloat side = style == UIActivityIndicatorViewStyleWhiteLarge ? 37 : 20;
    // Only the size changes; the origin stays.
    setFrame(CGRect { frame().origin, { side, side } });
}

void UIActivityIndicatorView::startAnimating()
{
    m_animating = true;
    if (m_hidesWhenStopped)
        setHidden(false);
}

void UIActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Turning hiding off leaves a hidden spinner hidden.
    if (hides && !m_animating)
        setHidden(true);
}
