#pragma once
// The standard load-more footer: a line telling its state and a spinner while it loads. A tap on
// it while idle starts loading too.

#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/RefreshStateViews.h"

#include <string>

class LoadMoreNormalFooter : public LoadMoreFooter {
public:
    static std::shared_ptr<LoadMoreNormalFooter> footerWithRefreshingBlock(RefreshingBlock block)
    {
        return LoadMoreFooter::footerWithRefreshingBlock<LoadMoreNormalFooter>(std::move(block));
    }

    std::string className() const override { return "LoadMoreNormalFooter"; }

    std::shared_ptr<UILabel> stateLabel() const { return m_views.stateLabel(); }
    std::shared_ptr<UIActivityIndicatorView> loadingView() const { return m_views.loadingView(); }
    void setTitle(const std::string& title, RefreshState state);

    void setState(RefreshState state) override;
    bool handleTapInside() override;

protected:
    friend class UIView;
    LoadMoreNormalFooter() = default;
    void prepare() override;
    void placeSubviews() override;

private:
    RefreshStateViews m_views;
};
