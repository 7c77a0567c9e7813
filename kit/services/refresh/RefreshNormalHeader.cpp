/*
 * Builds the standard header's look on top of the pull logic: m_views holds the state line and
 * spinner, and a label of its own shows when a refresh last ended. Each state change and each
 * title change rewrites the texts through showTexts, and placeSubviews splits the frame's height
 * between the state line and the time line. The time is recorded only when a refresh ends, so the
 * time line reads "no record" until the first refresh is over.
 */
#include "services/refresh/RefreshNormalHeader.h"

#include "foundation/NSDateFormatter.h"
#include "ui/UILabel.h"

void RefreshNormalHeader::prepare()
{
    RefreshHeader::prepare();
    m_views.addTo(*this, {
                             { RefreshStateIdle, "下拉可以刷新" },
                             { RefreshStatePulling, "松开立即刷新" },
                             { RefreshStateRefreshing, "正在刷新…" },
                         });
    m_lastUpdatedTimeLabel = UIView::make<UILabel>();
    m_lastUpdatedTimeLabel->setFont(UIFont::systemFontOfSize(14));
    m_lastUpdatedTimeLabel->setTextAlignment(NSTextAlignmentCenter);
    addSubview(m_lastUpdatedTimeLabel);
    // The label now exists, so showTexts does real work; before this point it returns at once.
    showTexts();
    placeSubviews();
}

void RefreshNormalHeader::setTitle(const std::string& title, RefreshState state)
{
    m_views.setTitle(title, state);
    showTexts();
}

void RefreshNormalHeader::setState(RefreshState state)
{
    RefreshState old = this->state();
    if (state == old)
        return;
    // Only a refresh that ends counts as an update; falling back from pulling to idle does not.
    // The time is set before showTexts runs below, so the label shows the new value.
    if (old == RefreshStateRefreshing && state == RefreshStateIdle)
        m_lastUpdatedTime = std::chrono::system_clock::now();
    RefreshHeader::setState(state);
    showTexts();
}

void RefreshNormalHeader::showTexts()
{
    // Null until prepare has run, so a state change made before then changes no text.
    if (!m_lastUpdatedTimeLabel)
        return;
    m_views.show(state());
    std::string when = "无记录";
    if (m_lastUpdatedTime) {
        NSDateFormatter formatter;
        formatter.setDateFormat("HH:mm");
        when = "今天 " + formatter.stringFromDate(*m_lastUpdatedTime);
    }
    m_lastUpdatedTimeLabel->setText("最后更新：" + when);
}

void RefreshNormalHeader::placeSubviews()
{
    RefreshHeader::placeSubviews();
    if (!m_lastUpdatedTimeLabel)
        return;
    CGSize size = frame().size;
    CGFloat stateHeight = m_lastUpdatedTimeLabel->isHidden() ? size.height : size.height / 2;
    m_views.place(size, stateHeight);
    m_lastUpdatedTimeLabel->setFrame(CGRectMake(0, stateHeight, size.width, size.height - stateHeight));
}
