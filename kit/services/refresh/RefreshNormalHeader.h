#pragma once
// The standard pull-to-refresh header: a line telling what letting go will do, a line with the
// time of the last refresh, and a spinner while it refreshes. With the time line hidden, the
// state line takes the whole height.

#include "services/refresh/RefreshHeader.h"
#include "services/refresh/RefreshStateViews.h"

#include <chrono>
#include <optional>
#include <string>

class RefreshNormalHeader : public RefreshHeader {
public:
    static std::shared_ptr<RefreshNormalHeader> headerWithRefreshingBlock(RefreshingBlock block)
    {
        return RefreshHeader::headerWithRefreshingBlock<RefreshNormalHeader>(std::move(block));
    }

    std::string className() const override { return "RefreshNormalHeader"; }

    std::shared_ptr<UILabel> stateLabel() const { return m_views.stateLabel(); }
    std::shared_ptr<UILabel> lastUpdatedTimeLabel() const { return m_lastUpdatedTimeLabel; }
    std::shared_ptr<UIActivityIndicatorView> loadingView() const { return m_views.loadingView(); }
    // The state line's text in a state.
    void setTitle(const std::string& title, RefreshState state);
    // When a refresh last ended; absent before the first.
    std::optional<std::chrono::system_clock::time_point> lastUpdatedTime() const { return m_lastUpdatedTime; }

    void setState(RefreshState state) override;

protected:
    friend class UIView;
    RefreshNormalHeader() = default;
    void prepare() override;
    void placeSubviews() override;

private:
    void showTexts();

    RefreshStateViews m_views;
    std::shared_ptr<UILabel> m_lastUpdatedTimeLabel;
    std::optional<std::chrono::system_clock::time_point> m_lastUpdatedTime;
};
