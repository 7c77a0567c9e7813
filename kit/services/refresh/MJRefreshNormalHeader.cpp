/*
 * Gives the header a state line and spinner (titles for idle, pulling and refreshing) and a
 * last-updated label beneath them. Each end of a refresh stamps the time, and showTexts rebuilds
 * both texts from the state and that time. placeSubviews gives the state line half the height when
 * the label is shown, and all of it when the label is hidden.
 */
#include "services/refresh/MJRefreshNormalHeader.h"

#include "foundation/NSDateFormatter.h"
#include "ui/UILabel.h"

void MJRefreshNormalHeader::prepare()
{
    MJRefreshHeader::prepare();
    m_views.addTo(*this, {
                             { MJRefreshStateIdle, "下拉可以刷新" },
                             { MJRefreshStatePulling, "松开立即刷新" },
                             { MJRefreshStateRefreshing, "正在刷新…" },
                         });
    m_lastUpdatedTimeLabel = UIView::make<UILabel>();
    m_lastUpdatedTimeLabel->setFont(UIFont::systemFontOfSize(14));
    m_lastUpdatedTimeLabel->setTextAlignment(NSTextAlignmentCenter);
    addSubview(m_lastUpdatedTimeLabel);
    showTexts();
    placeSubviews();
}

void MJRefreshNormalHeader::setTitle(const std::string& title, MJRefreshState state)
{
    m_views.setTitle(title, state);
    showTexts();
}

void MJRefreshNormalHeader::setState(MJRefreshState state)
{
    MJRefreshState old = this->state();
    // Repeating the current state does nothing, so the time is not stamped again and the base is
    // not re-entered.
    if (state == old)
        return;
    // Only a refresh ending in idle stamps the time; pulling back to idle does not.
    if (old == MJRefreshStateRefreshing && state == MJRefreshStateIdle)
        m_lastUpdatedTime = std::chrono::system_clock::now();
    MJRefreshHeader::setState(state);
    showTexts();
}

void MJRefreshNormalHeader::showTexts()
{
    // Calls that come before prepare has made the label show nothing.
    if (!m_lastUpdatedTimeLabel)
        return;
    m_views.show(state());
    // Until a refresh has ended, the label shows a fixed no-record text.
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
    if (!m_lastUpdatedTimeLabel)
        return;
    CGSize size = frame().size;
    CGFloat stateHeight = m_lastUpdatedTimeLabel->isHidden() ? size.height : size.height / 2;
    m_views.place(size, stateHeight);
    m_lastUpdatedTimeLabel->setFrame(CGRectMake(0, stateHeight, size.width, size.height - stateHeight));
}
