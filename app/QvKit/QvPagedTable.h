#pragma once
// A table loaded a page at a time: a pull-down header (without its last-updated time) that starts
// again from the first page, and a load-more footer that asks for the next, hidden until a page
// says more follow. Both controls end after every reply, whatever it was.
//
// A reply is taken as what its request asked for, not by where the table stands when it comes:
// the first page replaces the rows, a later one is appended only to the rows it was asked after,
// and the index of the next page moves past it. A request for the first page supersedes every
// request made before it, so a reply to one of those changes nothing; nor does a reply that
// would append to rows that have changed since it was asked, nor a reply without a list. The
// rows are therefore always a run of pages the server sent, each once, however the loads overlap.
//
//   QvPagedTable::addControls(*table, weakSelf<Screen>(), &Screen::m_paging);
//   ...when it posts:
//   auto page = m_paging.ask();               // body: "startIdx" = page.startIndex
//   ...in the request's completion:
//   QvPagedTable::endRefreshing(*table);
//   if (screen->m_paging.takeRows(page, reply.list(), [&] { m_rows.clear(); }, [&](auto& rows) { append(rows); }))
//       QvPagedTable::showMore(*table, reply.hasMore());

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UITableView;

namespace QvPagedTable {

// Where a table's paging stands: how many rows have arrived since the last first page
// (`currentIndex`, sent as the start of the next page), and which first page they follow.
class Paging {
public:
    // What one request asked for.
    struct Page {
        std::uint64_t generation { 0 };
        std::int64_t startIndex { 0 };
        bool isFirst() const { return startIndex == 0; }
    };

    std::int64_t currentIndex() const { return m_currentIndex; }
    // A refresh: the next request asks for the first page.
    void restart() { m_currentIndex = 0; }

    // The page a request made now asks for. Asking for the first page supersedes every request
    // made before.
    Page ask()
    {
        if (m_currentIndex == 0)
            ++m_generation;
        return { m_generation, m_currentIndex };
    }

    // Whether a reply to `page` still applies: nothing superseded it, and the rows stand where
    // it was asked after.
    bool isCurrent(const Page& page) const { return page.generation == m_generation && page.startIndex == m_currentIndex; }

    // Takes a reply's rows when the reply still applies: the first page replaces the rows, a later
    // one is appended. Returns whether the reply applied (a reply without a list applies, and
    // changes no rows).
    template<typename Row, typename Clear, typename Append>
    bool takeRows(const Page& page, const std::optional<std::vector<Row>>& rows, Clear&& clearRows, Append&& appendRows)
    {
        if (!isCurrent(page))
            return false;
        if (!rows)
            return true;
        if (page.isFirst())
            clearRows();
        appendRows(*rows);
        m_currentIndex += static_cast<std::int64_t>(rows->size());
        return true;
    }

private:
    std::int64_t m_currentIndex { 0 };
    std::uint64_t m_generation { 0 };
};

// The header calls `refresh`, the footer `loadMore`. The table's screen owns the table, so
// both should hold the screen weakly.
void addControls(UITableView& table, std::function<void()> refresh, std::function<void()> loadMore);

// The same for a screen whose requestData() asks for the next page of its `paging`; the header
// starts the paging again first.
template<typename Screen>
void addControls(UITableView& table, std::weak_ptr<Screen> screen, Paging Screen::*paging)
{
    addControls(table,
        [screen, paging] {
            if (auto strong = screen.lock()) {
                ((*strong).*paging).restart();
                strong->requestData();
            }
        },
        [screen] {
            if (auto strong = screen.lock())
                strong->requestData();
        });
}

void endRefreshing(UITableView& table);

// The footer is offered while more follow; the table shows its rows afresh.
void showMore(UITableView& table, bool hasMore);

}
