#pragma once
// A view whose content is larger than itself: content size, offset and inset. The base of the
// table and collection views. A drag by the device moves the offset and, in the on-drag dismiss
// mode, takes the keyboard away first. The offset is bookkeeping for the owner: the frames of the
// subviews are not shifted by it.

#include "ui/UIScrollViewDelegate.h"
#include "ui/UIView.h"

#include <memory>

enum UIScrollViewKeyboardDismissMode : long {
    UIScrollViewKeyboardDismissModeNone = 0,
    UIScrollViewKeyboardDismissModeOnDrag = 1,
    UIScrollViewKeyboardDismissModeInteractive = 2,
};

class UIScrollView : public UIView {
public:
    std::string className() const override { return "UIScrollView"; }

    CGSize contentSize() const { return m_contentSize; }
    void setContentSize(CGSize size) { m_contentSize = size; }
    CGPoint contentOffset() const { return m_contentOffset; }
    // Moves the content; the delegate hears of it. The kit does not animate, so the animated form
    // reports once, at the end.
    void setContentOffset(CGPoint offset, bool animated = false);
    UIEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(UIEdgeInsets inset) { m_contentInset = inset; }
    UIScrollViewKeyboardDismissMode keyboardDismissMode() const { return m_dismissMode; }
    void setKeyboardDismissMode(UIScrollViewKeyboardDismissMode mode) { m_dismissMode = mode; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { m_delegate = delegate; }

    // The device's drag: content moves against the finger by `translation`. Nothing happens when
    // scrolling is off.
    void dragBy(CGPoint translation);

protected:
    friend class UIView;
    using UIView::UIView;
    // For subclasses that follow the offset (rows coming into view).
    virtual void didScroll() { }

private:
    CGSize m_contentSize;
    CGPoint m_contentOffset;
    UIEdgeInsets m_contentInset;
    UIScrollViewKeyboardDismissMode m_dismissMode { UIScrollViewKeyboardDismissModeNone };
    bool m_paging { false };
    bool m_scrollEnabled { true };
    bool m_showsHorizontal { true };
    bool m_showsVertical { true };
    std::weak_ptr<UIScrollViewDelegate> m_delegate;
};
