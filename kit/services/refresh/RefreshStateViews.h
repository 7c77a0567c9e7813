#pragma once
// The state line and the spinner that the standard header and footer show: the line's text per
// state, and the spinner turning while refreshing.

#include "services/refresh/RefreshControl.h"

#include <map>
#include <memory>
#include <string>

class UIActivityIndicatorView;
class UILabel;

class RefreshStateViews {
public:
    // Adds the line and the spinner to the component.
    void addTo(UIView& component, std::map<RefreshState, std::string> titles);
    void setTitle(const std::string& title, RefreshState state) { m_titles[state] = title; }
    // Shows the state: its title, and the spinner while refreshing.
    void show(RefreshState state);
    // The line across `lineHeight` of the top of `area`, the spinner left of its middle.
    void place(CGSize area, CGFloat lineHeight);

    const std::shared_ptr<UILabel>& stateLabel() const { return m_stateLabel; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingView() const { return m_loadingView; }

private:
    std::shared_ptr<UILabel> m_stateLabel;
    std::shared_ptr<UIActivityIndicatorView> m_loadingView;
    std::map<RefreshState, std::string> m_titles;
};
