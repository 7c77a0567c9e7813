#include "services/refresh/MJRefreshAutoNormalFooter.h"

#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

void MJRefreshAutoNormalFooter::prepare()
{
    MJRefreshAutoFooter::prepare();
    m_titles = {
        { MJRefreshStateIdle, "点击或上拉加载更多" },
        { MJRefreshStateRefreshing, "正在加载更多的数据…" },
        { MJRefreshStateNoMoreData, "已经全部加载完毕" },
    };
    m_stateLabel = UIView::make<UILabel>();
    m_stateLabel->setFont(UIFont::systemFontOfSize(14));
    m_stateLabel->setTextAlignment(NSTextAlignmentCenter);
    addSubview(m_stateLabel);
    m_loadingView = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleGray);
    addSubview(m_loadingView);
    showTexts();
    placeSubviews();
}

void MJRefreshAutoNormalFooter::setTitle(const std::string& title, MJRefreshState state)
{
    m_titles[state] = title;
    showTexts();
}

void MJRefreshAutoNormalFooter::setState(MJRefreshState state)
{
    MJRefreshAutoFooter::setState(state);
    if (!m_loadingView)
        return;
    if (state == MJRefreshStateRefreshing)
        m_loadingView->startAnimating();
    else
        m_loadingView->stopAnimating();
    showTexts();
}

bool MJRefreshAutoNormalFooter::handleTapInside()
{
    if (state() != MJRefreshStateIdle)
        return false;
    beginRefreshing();
    return true;
}

void MJRefreshAutoNormalFooter::showTexts()
{
    if (!m_stateLabel)
        return;
    auto title = m_titles.find(state());
    m_stateLabel->setText(title == m_titles.end() ? std::string {} : title->second);
}

void MJRefreshAutoNormalFooter::placeSubviews()
{
    MJRefreshAutoFooter::placeSubviews();
    if (!m_stateLabel)
        return;
    CGSize size = frame().size;
    m_stateLabel->setFrame(CGRectMake(0, 0, size.width, size.height));
    CGSize spinner = m_loadingView->frame().size;
    m_loadingView->setFrame(CGRectMake(std::max<CGFloat>(0, size.width / 2 - 100), (size.height - spinner.height) / 2,
        spinner.width, spinner.height));
}
