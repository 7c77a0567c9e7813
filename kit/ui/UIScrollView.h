#pragma once
// A view whose content is larger than itself. The content offset is the view's bounds origin: the
// content point shown at its top left. Subviews are laid out in content coordinates and show
// moved by the offset; a scroll view clips them to its bounds, so what lies outside is neither
// drawn nor tapped (UIView::visibleRectInRoot).
//
// Movement is reported to the delegate and to any number of observers (refresh controls): every
// change of the offset (scrollViewDidScroll), and the drags of the device's finger, which begin,
// move and end as separate steps. At rest the offset lies between -contentInset and the end of
// the content plus its inset; a drag may pull it beyond, and on release the content settles back
// into range, or onto the nearest page when paging, as an animation on the run loop's clock.
// Animations report every step (about 60 a second for kScrollAnimationDuration); a new drag or a
// new offset stops the one running.

#include "foundation/RunLoop.h"
#include "ui/UIScrollViewDelegate.h"
#include "ui/UIView.h"

#include <memory>
#include <vector>

enum UIScrollViewKeyboardDismissMode : long {
    UIScrollViewKeyboardDismissModeNone = 0,
    UIScrollViewKeyboardDismissModeOnDrag = 1,
    UIScrollViewKeyboardDismissModeInteractive = 2,
};

class UIScrollView : public UIView {
public:
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kScrollAnimationStep = 1.0 / 60;

    ~UIScrollView() override;
    std::string className() const override { return "UIScrollView"; }

    CGSize contentSize() const { return m_contentSize; }
    // The observers hear of a change.
    void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    // Moves the content; the delegate and the observers hear of it, in steps when animated.
    void setContentOffset(CGPoint offset, bool animated = false);
    UIEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(UIEdgeInsets inset) { m_contentInset = inset; }
    // The range of offsets the content rests in.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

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

    // The finger is on the content.
    bool isDragging() const { return m_dragging; }
    // The content moves on by itself after a drag.
    bool isDecelerating() const { return m_animation.running && m_animation.deceleration; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { m_delegate = delegate; }
    // Observers are held weakly and hear before the delegate.
    void addScrollObserver(const std::shared_ptr<UIScrollViewObserver>& observer);
    void removeScrollObserver(const UIScrollViewObserver* observer);

    // The device's finger. beginDragging stops any animation, puts the keyboard away in the
    // on-drag dismiss mode and tells willBeginDragging; it does nothing (false) when scrolling is
    // off. moveDragBy moves the content with the finger by `translation` (a finger moving down by
    // 30 pulls the offset to -30). endDragging tells didEndDragging and lets the content settle.
    bool beginDragging();
    void moveDragBy(CGPoint translation);
    void endDragging();
    // A whole drag: begin, move, end.
    void dragBy(CGPoint translation);

protected:
    friend class UIView;
    UIScrollView() { setClipsToBounds(true); }
    explicit UIScrollView(CGRect frame)
        : UIView(frame)
    {
        setClipsToBounds(true);
    }
    // For subclasses that follow the offset (rows coming into view); runs before anyone hears.
    virtual void didScroll() { }
    // Tells the observers, then the delegate.
    void notify(const std::function<void(UIScrollViewDelegate&)>& tell);
    bool isAnimatingContent() const { return m_animation.running; }
    // After the content shrank: an offset past the end moves back to it, unless the finger or an
    // animation moves the content.
    void keepOffsetInRange();

private:
    struct Animation {
        bool running { false };
        bool deceleration { false };
        CGPoint from, to;
        double start { 0 };
        RunLoop::TimerId timer { 0 };
    };
    void moveContentTo(CGPoint offset);
    // Where the content comes to rest from where it is now.
    CGPoint restingOffset() const;
    void animateContentTo(CGPoint offset, bool deceleration);
    void stepAnimation();
    void stopAnimation();

    CGSize m_contentSize;
    UIEdgeInsets m_contentInset;
    UIScrollViewKeyboardDismissMode m_dismissMode { UIScrollViewKeyboardDismissModeNone };
    bool m_paging { false };
    bool m_scrollEnabled { true };
    bool m_showsHorizontal { true };
    bool m_showsVertical { true };
    bool m_dragging { false };
    Animation m_animation;
    std::weak_ptr<UIScrollViewDelegate> m_delegate;
    std::vector<std::weak_ptr<UIScrollViewObserver>> m_observers;
};
