/*
 * Adds a state line and spinner to the footer, with titles for the idle, refreshing and
 * no-more-data states. It shows the current state whenever the state or a title changes.
 */
#include "services/refresh/LoadMoreNormalFooter.h"

void LoadMoreNormalFooter::prepare()
{
    LoadMoreFooter::prepare();
    m_views.addTo(*this, {
                             { RefreshStateIdle, "点击或上拉加载更多" },
                             { RefreshStateRefreshing, "正在加载更多的数据…" },
                             { RefreshStateNoMoreData, "已经全部加载完毕" },
                         });
    m_views.show(state());
    placeSubviews();
}

void LoadMoreNormalFooter::setTitle(const std::string& title, RefreshState state)
{
    m_views.setTitle(title, state);
    // The current state is shown, so a new title for some other state appears only when that state
    // is reached.
    m_views.show(this->state());
}

void LoadMoreNormalFooter::setState(RefreshState state)
{
    LoadMoreFooter::setState(state);
    m_views.show(state);
}

bool LoadMoreNormalFooter::handleTapInside()
{
    // A tap while refreshing or with no more data does nothing and is reported as unhandled.
    if (state() != RefreshStateIdle)
        return false;
    beginRefreshing();
    return true;
}

void LoadMoreNormalFooter::placeSubviews()
{
    LoadMoreFooter::placeSubviews();
    m_views.place(frame().size, frame().height());
}
