/*
 * Attaches a refresh header and a load-more footer to a table, ends both after a reply, and shows
 * or hides the footer by whether more pages follow.
 */
#include "QvKit/QvPagedTable.h"

#include "services/refresh/LoadMoreNormalFooter.h"
#include "services/refresh/RefreshNormalHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UILabel.h"
#include "ui/UITableView.h"

namespace QvPagedTable {

void addControls(UITableView& table, std::function<void()> refresh, std::function<void()> loadMore)
{
    auto header = RefreshNormalHeader::headerWithRefreshingBlock(std::move(refresh));
    header->lastUpdatedTimeLabel()->setHidden(true);
    setRefreshHeader(table, header);

    auto footer = LoadMoreNormalFooter::footerWithRefreshingBlock(std::move(loadMore));
    // The footer stays hidden until showMore learns from a reply that more pages follow.
    footer->setHidden(true);
    setLoadMoreFooter(table, footer);
}

void endRefreshing(UITableView& table)
{
    // Both controls are ended whichever one started the load, since a refresh and a load-more may
    // be in flight together.
    if (auto footer = loadMoreFooter(table))
        footer->endRefreshing();
    if (auto header = refreshHeader(table))
        header->endRefreshing();
}

void showMore(UITableView& table, bool hasMore)
{
    if (auto footer = loadMoreFooter(table))
        footer->setHidden(!hasMore);
    // The table reloads even when it has no footer.
    table.reloadData();
}

}
