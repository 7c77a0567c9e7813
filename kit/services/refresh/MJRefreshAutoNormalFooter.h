#pragma once
// The standard load-more footer: a line telling its state and a spinner while it loads. A tap on
// it while idle starts loading too.

#include "services/refresh/MJRefreshAutoFooter.h"
#include "services/refresh/MJRefreshStateViews.h"

#include <string>

class MJRefreshAutoNormalFooter : public MJRefreshAutoFooter {
public:
    static std::shared_ptr<MJRefreshAutoNormalFooter> footerWithRefreshingBlock(MJRefreshComponentRefreshingBlock block)
    {
        return MJRefreshAutoFooter::footerWithRefreshingBlock<MJRefreshAutoNormalFooter>(std::move(block));
    }

    std::string className() const override { return "MJRefreshAutoNormalFooter"; }

    std::shared_ptr<UILabel> stateLabel() const { return m_views.stateLabel(); }
    std::shared_ptr<UIActivityIndicatorView> loadingView() const { return m_views.loadingView(); }
    void setTitle(const std::string& title, MJRefreshState state);

    void setState(MJRefreshState state) override;
    bool handleTapInside() override;

protected:
    friend class UIView;
    MJRefreshAutoNormalFooter() = default;
    void prepare() override;
    void placeSubviews() override;

private:
    MJRefreshStateViews m_views;
};
