/*
 * Gives the auto footer a state label and spinner, with titles for idle, refreshing and no more
 * data. The shown title and spinner follow the state and any title change.
 */
#include "services/refresh/MJRefreshAutoNormalFooter.h"

void MJRefreshAutoNormalFooter::prepare()
{
    MJRefreshAutoFooter::prepare();
    m_views.addTo(*this, {
                             { MJRefreshStateIdle, "点击或上拉加载更多" },
                             { MJRefreshStateRefreshing, "正在加载更多的数据…" },
                             { MJRefreshStateNoMoreData, "已经全部加载完毕" },
                         });
    m_views.show(state());
    // Lays out the new views at the height set by the base set-up.
    placeSubviews();
}

void MJRefreshAutoNormalFooter::setTitle(const std::string& title, MJRefreshState state)
{
    m_views.setTitle(title, state);
    // Shows the current state, so changing another state's title shows nothing until that state is
    // reached.
    m_views.show(this->state());
}

void MJRefreshAutoNormalFooter::setState(MJRefreshState state)
{
    MJRefreshAutoFooter::setState(state);
    m_views.show(state);
}

bool MJRefreshAutoNormalFooter::handleTapInside()
{
    // Taps are ignored while refreshing or with no more data, and false tells the caller so.
    if (state() != MJRefreshStateIdle)
        return false;
    beginRefreshing();
    return true;
}

void MJRefreshAutoNormalFooter::placeSubviews()
{
    MJRefreshAutoFooter::placeSubviews();
    m_views.place(frame().size, frame().height());
}
