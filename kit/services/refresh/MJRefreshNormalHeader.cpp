#include "services/refresh/MJRefreshNormalHeader.h"

#include "foundation/NSDateFormatter.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

void MJRefreshNormalHeader::prepare()
{
    MJRefreshHeader::prepare();
    m_titles = {
        { MJRefreshStateIdle, "下拉可以刷新" },
        { MJRefreshStatePulling, "松开立即刷新" },
        { MJRefreshStateRefreshing, "正在刷新…" },
    };
    for (auto* label : { &m_stateLabel, &m_lastUpdatedTimeLabel }) {
        *label = UIView::make<UILabel>();
        (*label)->setFont(UIFont::systemFontOfSize(14));
        (*label)->setTextAlignment(NSTextAlignmentCenter);
        addSubview(*label);
    }
    m_loadingView = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleGray);
    addSubview(m_loadingView);
    showTexts();
    placeSubviews();
}

void MJRefreshNormalHeader::setTitle(const std::string& title, MJRefreshState state)
{
    m_titles[state] = title;
    showTexts();
}

void MJRefreshNormalHeader::setState(MJRefreshState state)
{
    MJRefreshState old = this->state();
    if (state == old)
        return;
    if (old == MJRefreshStateRefreshing && state == MJRefreshStateIdle)
        m_lastUpdatedTime = std::chrono::system_clock::now();
    MJRefreshHeader::setState(state);
    if (state == MJRefreshStateRefreshing)
        m_loadingView->startAnimating();
    else
        m_loadingView->stopAnimating();
    showTexts();
}

void MJRefreshNormalHeader::showTexts()
{
    if (!m_stateLabel)
        return;
    auto title = m_titles.find(state());
    m_stateLabel->setText(title == m_titles.end() ? std::string {} : title->second);
    std::string when = "无记录";
    if (m_lastUpdatedTime) {
        NSDateFormatter formatter;
        formatter.setDateFormat("HH:mm");
        when = "今天 " + formatter.stringFromDate(*m_lastUpdatedTime);
    }
    m_lastUpdatedTimeLabel->setText("最后更新：" + when);
}

void MJRefreshNormalHeader::placeSubviews()
{
    MJRefreshHeader::placeSubviews();
    if (!m_stateLabel)
        return;
    CGSize size = frame().size;
    bool timeShown = !m_lastUpdatedTimeLabel->isHidden();
    CGFloat stateHeight = timeShown ? size.height / 2 : size.height;
    m_stateLabel->setFrame(CGRectMake(0, 0, size.width, stateHeight));
    m_lastUpdatedTimeLabel->setFrame(CGRectMake(0, stateHeight, size.width, size.height - stateHeight));
    CGSize spinner = m_loadingView->frame().size;
    m_loadingView->setFrame(CGRectMake(std::max<CGFloat>(0, size.width / 2 - 100), (size.height - spinner.height) / 2,
        spinner.width, spinner.height));
}
