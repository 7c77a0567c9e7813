#include "ui/UIScrollView.h"

void UIScrollView::setContentOffset(CGPoint offset, bool)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    auto keep = shared_from_this();
    didScroll();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

void UIScrollView::dragBy(CGPoint translation)
{
    if (!m_scrollEnabled)
        return;
    auto keep = shared_from_this();
    if (m_dismissMode != UIScrollViewKeyboardDismissModeNone) {
        if (auto responder = UIView::currentFirstResponder())
            responder->resignFirstResponder();
    }
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDragging(*this);
    setContentOffset({ m_contentOffset.x - translation.x, m_contentOffset.y - translation.y });
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDragging(*this, false);
}
