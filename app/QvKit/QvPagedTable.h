#pragma once
// A table loaded a page at a time: a pull-down header (without its last-updated time) that starts
// again from the first page, and a load-more footer that asks for the next, hidden until a page
// says more follow. The first page replaces the rows, a later one appends them and the index of
// the next page moves past them; a reply without a list changes no rows. Both controls end after
// every reply, whatever it was.
//
//   QvPagedTable::addControls(*table, weakSelf<Screen>(), &Screen::m_currentIndex);
//   ...in the request's completion:
//   QvPagedTable::endRefreshing(*table);
//   QvPagedTable::takeRows(m_currentIndex, page.list(), [&] { m_rows.clear(); }, [&](auto& rows) { append(rows); });
//   QvPagedTable::showMore(*table, page.hasMore());

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UITableView;

namespace QvPagedTable {

// The header calls `refresh`, the footer `loadMore`. The table's screen owns the table, so
// both should hold the screen weakly.
void addControls(UITableView& table, std::function<void()> refresh, std::function<void()> loadMore);

// The same for a screen whose requestData() asks for the page at its `startIndex`; the header
// sets the index back to 0 first.
template<typename Screen>
void addControls(UITableView& table, std::weak_ptr<Screen> screen, std::int64_t Screen::*startIndex)
{
    addControls(table,
        [screen, startIndex] {
            if (auto strong = screen.lock()) {
                (*strong).*startIndex = 0;
                strong->requestData();
            }
        },
        [screen] {
            if (auto strong = screen.lock())
                strong->requestData();
        });
}

void endRefreshing(UITableView& table);

template<typename Row, typename Clear, typename Append>
void takeRows(std::int64_t& startIndex, const std::optional<std::vector<Row>>& rows, Clear&& clearRows, Append&& appendRows)
{
    if (!rows)
        return;
    if (startIndex == 0)
        clearRows();
    appendRows(*rows);
    startIndex += static_cast<std::int64_t>(rows->size());
}

// The footer is offered while more follow; the table shows its rows afresh.
void showMore(UITableView& table, bool hasMore);

}
