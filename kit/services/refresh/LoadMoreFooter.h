#pragma once
// The load-more footer that starts by itself: it sits just below the content of its scroll view,
// whose bottom inset grows by its height while it is shown, and it starts refreshing when it
// comes wholly into view as the content scrolls (when the content is shorter than the scroll
// view: when the finger lets go of the content without pulling it down). Hidden, it takes its
// height back from the inset and starts nothing; with no more data it starts nothing either.
//
//   auto footer = LoadMoreNormalFooter::footerWithRefreshingBlock([weak] { ... });
//   footer->setHidden(true);
//   setLoadMoreFooter(*tableView, footer);

#include "services/refresh/RefreshControl.h"

class LoadMoreFooter : public RefreshControl {
public:
    static constexpr CGFloat kFooterHeight = 44;

    // A footer of class T (this class or a subclass) with the block it runs when it refreshes.
    template<typename T>
    static std::shared_ptr<T> footerWithRefreshingBlock(RefreshingBlock block)
    {
        static_assert(std::is_base_of_v<LoadMoreFooter, T>, "a footer is an LoadMoreFooter");
        return makeWithRefreshingBlock<T>(std::move(block));
    }

    std::string className() const override { return "LoadMoreFooter"; }

    // Whether it starts by itself (on by default).
    bool isAutomaticallyRefresh() const { return m_automaticallyRefresh; }
    void setAutomaticallyRefresh(bool automatic) { m_automaticallyRefresh = automatic; }
    void endRefreshingWithNoMoreData() { setState(RefreshStateNoMoreData); }
    void resetNoMoreData() { setState(RefreshStateIdle); }

    void setHidden(bool hidden) override;
    void setFrame(CGRect frame) override;

protected:
    friend class UIView;
    LoadMoreFooter() = default;

    void prepare() override;
    CGFloat placementY() const override;
    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanStateDidChange() override;
    void didAttachToScrollView() override { applyInset(); }
    void willDetachFromScrollView(UIScrollView& scrollView) override;

private:
    // Brings the scroll view's bottom inset in line with the footer's shown height.
    void applyInset();
    bool contentFillsScrollView(const UIScrollView& scrollView) const;

    bool m_automaticallyRefresh { true };
    CGFloat m_insetBottomDelta { 0 };
};
