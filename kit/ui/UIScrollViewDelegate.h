#pragma once
// What a scroll view tells its delegate, and its other observers (refresh controls and the like,
// UIScrollView::addScrollObserver). Every operation is optional.

class UIScrollView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    // The content offset changed: a drag, a settle after it, a step of an animated scroll, or code.
    virtual void scrollViewDidScroll(UIScrollView&) { }
    virtual void scrollViewWillBeginDragging(UIScrollView&) { }
    // willDecelerate: the content will now move on by itself (back into range, or to a page).
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*willDecelerate*/) { }
    // The content has come to rest after a drag.
    virtual void scrollViewDidEndDecelerating(UIScrollView&) { }
    // An animated setContentOffset (or scroll to an item) has reached its offset.
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) { }
};

// A scroll view's observers hear what its delegate hears, and of changes of the content size.
class UIScrollViewObserver : public virtual UIScrollViewDelegate {
public:
    virtual void scrollViewDidChangeContentSize(UIScrollView&) { }
};
