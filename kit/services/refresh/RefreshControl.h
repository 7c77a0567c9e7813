#pragma once
// The base of the pull-to-refresh header and the load-more footer of a scroll view (a table, a
// collection view, a plain scroll view). A component is a subview of its scroll view and one of
// its scroll observers; it follows the offset, the content size and the finger, and moves
// through its states. Refreshing runs the refreshing block on the main queue after the current
// turn; a begin while a refresh runs, or waits for its block to run, does nothing. A hidden
// component does not follow the scrolling.
//
// A subclass changes behaviour through the hooks, each of which calls its base first:
// prepare (set-up, once, when the component is made), placeSubviews (after its frame changed
// and as its scroll view scrolls),
// setState (every change of state) and setPullingPercent (while the user pulls).

#include "ui/UIScrollView.h"
#include "ui/UIView.h"

#include <cstdint>
#include <functional>
#include <memory>

enum RefreshState : long {
    RefreshStateIdle = 1,
    // Pulled far enough that letting go starts a refresh.
    RefreshStatePulling = 2,
    RefreshStateRefreshing = 3,
    // A load-more footer with nothing more to load; it starts no more by itself.
    RefreshStateNoMoreData = 5,
};

class RefreshControl : public UIView, public UIScrollViewObserver {
public:
    using RefreshingBlock = std::function<void()>;

    std::string className() const override { return "RefreshControl"; }

    void setRefreshingBlock(RefreshingBlock block) { m_refreshingBlock = std::move(block); }
    void beginRefreshing();
    // Back to idle.
    void endRefreshing();
    bool isRefreshing() const { return m_state == RefreshStateRefreshing; }

    RefreshState state() const { return m_state; }
    virtual void setState(RefreshState state);
    // How far the user has pulled: the pulled distance divided by the component's height.
    CGFloat pullingPercent() const { return m_pullingPercent; }
    virtual void setPullingPercent(CGFloat percent) { m_pullingPercent = percent; }

    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView.lock(); }

    void setFrame(CGRect frame) override;

protected:
    friend class UIView;
    RefreshControl() = default;

    // A component of class T with the block it runs when it refreshes.
    template<typename T>
    static std::shared_ptr<T> makeWithRefreshingBlock(RefreshingBlock block)
    {
        auto component = UIView::make<T>();
        component->setRefreshingBlock(std::move(block));
        return component;
    }

    virtual void prepare() { }
    virtual void placeSubviews() { }
    virtual void scrollViewContentOffsetDidChange() { }
    virtual void scrollViewContentSizeDidChange() { }
    // The finger went down on the content or let go of it (scrollView()->isDragging() tells).
    virtual void scrollViewPanStateDidChange() { }
    // The component joined a scroll view or is about to leave it.
    virtual void didAttachToScrollView() { }
    virtual void willDetachFromScrollView(UIScrollView&) { }
    // Where the component stands in its scroll view's content; also after its height changed.
    virtual CGFloat placementY() const { return 0; }
    void placeInScrollView();

    void didInit() override { prepare(); }
    void didMoveToSuperview() override;
    void layoutSubviews() override { placeSubviews(); }

private:
    void scrollViewDidScroll(UIScrollView&) override;
    void scrollViewDidChangeContentSize(UIScrollView&) override;
    void scrollViewWillBeginDragging(UIScrollView&) override;
    void scrollViewDidEndDragging(UIScrollView&, bool) override;
    void executeRefreshingCallback();

    RefreshingBlock m_refreshingBlock;
    RefreshState m_state { RefreshStateIdle };
    CGFloat m_pullingPercent { 0 };
    std::weak_ptr<UIScrollView> m_scrollView;
    // Tells a refresh's pending block from that of a later refresh.
    std::uint64_t m_refreshGeneration { 0 };
};
