#pragma once
// The pull-to-refresh header: it sits just above the content of its scroll view. Pulled down
// by more than its height it becomes pulling; let go then, it starts refreshing. While it
// refreshes, the top inset of the scroll view grows by its height so that it stays in view;
// when it ends, the inset goes back and the content returns to the top. The pull fraction is
// reported while the user pulls and while the content comes back, not while refreshing.
//
//   auto header = MJRefreshNormalHeader::headerWithRefreshingBlock([weak] { ... });
//   header->lastUpdatedTimeLabel()->setHidden(true);
//   setMj_header(*tableView, header);
//   mj_header(*tableView)->beginRefreshing();

#include "services/refresh/MJRefreshComponent.h"

class MJRefreshHeader : public MJRefreshComponent {
public:
    static constexpr CGFloat kHeaderHeight = 54;

    // A header of class T (this class or a subclass) with the block it runs when it refreshes.
    template<typename T>
    static std::shared_ptr<T> headerWithRefreshingBlock(MJRefreshComponentRefreshingBlock block)
    {
        static_assert(std::is_base_of_v<MJRefreshHeader, T>, "a header is an MJRefreshHeader");
        return makeWithRefreshingBlock<T>(std::move(block));
    }

    std::string className() const override { return "MJRefreshHeader"; }
    void setState(MJRefreshState state) override;

protected:
    friend class UIView;
    MJRefreshHeader() = default;

    void prepare() override;
    CGFloat placementY() const override { return -frame().height(); }
    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanStateDidChange() override;

private:
    // What this header added to the scroll view's top inset while refreshing.
    CGFloat m_insetTopDelta { 0 };
};
