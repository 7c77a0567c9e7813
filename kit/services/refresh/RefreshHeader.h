#pragma once
// The pull-to-refresh header: it sits just above the content of its scroll view. Pulled down
// by more than its height it becomes pulling; let go then, it starts refreshing. While it
// refreshes, the top inset of the scroll view grows by its height so that it stays in view;
// when it ends, the inset goes back and the content returns to the top. The pull fraction is
// reported while the user pulls and while the content comes back, not while refreshing.
//
//   auto header = RefreshNormalHeader::headerWithRefreshingBlock([weak] { ... });
//   header->lastUpdatedTimeLabel()->setHidden(true);
//   setRefreshHeader(*tableView, header);
//   refreshHeader(*tableView)->beginRefreshing();

#include "services/refresh/RefreshControl.h"

class RefreshHeader : public RefreshControl {
public:
    static constexpr CGFloat kHeaderHeight = 54;

    // A header of class T (this class or a subclass) with the block it runs when it refreshes.
    template<typename T>
    static std::shared_ptr<T> headerWithRefreshingBlock(RefreshingBlock block)
    {
        static_assert(std::is_base_of_v<RefreshHeader, T>, "a header is an RefreshHeader");
        return makeWithRefreshingBlock<T>(std::move(block));
    }

    std::string className() const override { return "RefreshHeader"; }
    void setState(RefreshState state) override;

protected:
    friend class UIView;
    RefreshHeader() = default;

    void prepare() override;
    CGFloat placementY() const override { return -frame().height(); }
    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanStateDidChange() override;

private:
    // What this header added to the scroll view's top inset while refreshing.
    CGFloat m_insetTopDelta { 0 };
};
