/*
 * Keeps the titles per state plus a state label and a spinner that addTo creates and adds to a
 * component; show and place do nothing until addTo has run.
 */
#include "services/refresh/RefreshStateViews.h"

#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

void RefreshStateViews::addTo(UIView& component, std::map<RefreshState, std::string> titles)
{
    m_titles = std::move(titles);
    m_stateLabel = UIView::make<UILabel>();
    m_stateLabel->setFont(UIFont::systemFontOfSize(14));
    m_stateLabel->setTextAlignment(NSTextAlignmentCenter);
    component.addSubview(m_stateLabel);
    m_loadingView = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleGray);
    component.addSubview(m_loadingView);
}

void RefreshStateViews::show(RefreshState state)
{
    if (!m_stateLabel)
        return;
    auto title = m_titles.find(state);
    // A state with no title shows an empty line rather than the previous text.
    m_stateLabel->setText(title == m_titles.end() ? std::string {} : title->second);
    if (state == RefreshStateRefreshing)
        m_loadingView->startAnimating();
    else
        m_loadingView->stopAnimating();
}

void RefreshStateViews::place(CGSize area, CGFloat lineHeight)
{
    if (!m_stateLabel)
        return;
    m_stateLabel->setFrame(CGRectMake(0, 0, area.width, lineHeight));
    CGSize spinner = m_loadingView->frame().size;
    // The spinner keeps its own size and is centred over the whole area's height, 100 points left
    // of the middle: a width of 375 puts it at x 87.5, and a width under 200 pins it to 0.
    m_loadingView->setFrame(
        CGRectMake(std::max<CGFloat>(0, area.width / 2 - 100), (area.height - spinner.height) / 2, spinner.width, spinner.height));
}
