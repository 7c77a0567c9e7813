/*
 * Adds a centred state label and a gray spinner to a refresh component, keeping a title for each
 * state. show() sets the title for a state and spins only while refreshing; place() lays both
 * views out in the given area.
 */
#include "services/refresh/MJRefreshStateViews.h"

#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

void MJRefreshStateViews::addTo(UIView& component, std::map<MJRefreshState, std::string> titles)
{
    m_titles = std::move(titles);
    m_stateLabel = UIView::make<UILabel>();
    m_stateLabel->setFont(UIFont::systemFontOfSize(14));
    m_stateLabel->setTextAlignment(NSTextAlignmentCenter);
    component.addSubview(m_stateLabel);
    m_loadingView = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleGray);
    component.addSubview(m_loadingView);
}

void MJRefreshStateViews::show(MJRefreshState state)
{
    // Before addTo there are no views, and show and place do nothing.
    if (!m_stateLabel)
        return;
    auto title = m_titles.find(state);
    // A state with no title shows empty text.
    m_stateLabel->setText(title == m_titles.end() ? std::string {} : title->second);
    if (state == MJRefreshStateRefreshing)
        m_loadingView->startAnimating();
    else
        m_loadingView->stopAnimating();
}

void MJRefreshStateViews::place(CGSize area, CGFloat lineHeight)
{
    if (!m_stateLabel)
        return;
    m_stateLabel->setFrame(CGRectMake(0, 0, area.width, lineHeight));
    CGSize spinner = m_loadingView->frame().size;
    // The spinner's x is half the width minus 100, floored at 0: width 375 gives 87.5, width 150
    // gives 0. It is centred vertically in the whole area.
    m_loadingView->setFrame(
        CGRectMake(std::max<CGFloat>(0, area.width / 2 - 100), (area.height - spinner.height) / 2, spinner.width, spinner.height));
}
