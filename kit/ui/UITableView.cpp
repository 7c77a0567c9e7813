/*
 * Lays out and tiles the table. measure rebuilds m_sections, one Section per data-source section,
 * each with its header and footer views and a running list of row tops in content coordinates. It
 * also places the table and section header and footer views once and sizes the content.
 * tileVisible then uses those tops to find the rows inside the bounds. It hands cells that left to
 * the reuse queue and asks the data source for cells of rows that came in, keeping them in m_cells
 * by index path. The selection is kept by index path in m_selected, not in cells, and is applied
 * to each cell as it comes on screen.
 */
#include "ui/UITableView.h"

#include "ui/UILabel.h"

#include <algorithm>
#include <set>

namespace {

// The view the table makes for a section header that has only a title.
std::shared_ptr<UIView> titleHeaderView(const std::string& title, CGSize size)
{
    // The label is inset 15 on each side, and its width never goes below zero: a 320-wide header
    // gets a label at x 15 that is 290 wide.
    constexpr CGFloat margin = 15;
    auto header = UIView::make(CGRectMake(0, 0, size.width, size.height));
    auto label = UIView::make<UILabel>(CGRectMake(margin, 0, std::max<CGFloat>(0, size.width - 2 * margin), size.height));
    label->setText(title);
    header->addSubview(label);
    return header;
}

// An asked height wins, clamped at zero. Without one, a missing view takes no space, and a view
// whose frame has no height takes the standard one: a zero-height header view with standard 28
// gets 28.
CGFloat heightOf(const std::shared_ptr<UIView>& view, std::optional<CGFloat> asked, CGFloat standard)
{
    if (asked)
        return std::max<CGFloat>(0, *asked);
    if (!view)
        return 0;
    return view->frame().height() > 0 ? view->frame().height() : standard;
}

} // namespace

std::shared_ptr<UITableView> UITableView::initWithFrame(CGRect frame, UITableViewStyle style)
{
    return UIView::make<UITableView>(frame, style);
}

UITableView::UITableView(CGRect frame, UITableViewStyle style)
    : ListScrollView(frame)
    , m_style(style)
{
}

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource)
{
    m_dataSource = dataSource;
    reloadIfLoaded();
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate)
{
    // The delegate is kept twice: weakly here for the table's own questions, and in the scroll
    // view for scroll callbacks.
    m_tableDelegate = delegate;
    UIScrollView::setDelegate(delegate);
    reloadIfLoaded();
}

void UITableView::setRowHeight(CGFloat height)
{
    m_rowHeight = height;
    reloadIfLoaded();
}

void UITableView::setSectionHeaderHeight(CGFloat height)
{
    m_sectionHeaderHeight = height;
    reloadIfLoaded();
}

void UITableView::setSectionFooterHeight(CGFloat height)
{
    m_sectionFooterHeight = height;
    reloadIfLoaded();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    // The old view leaves the content before the swap. Setting the same view again keeps it, and
    // measure places it anew.
    if (m_tableHeaderView && m_tableHeaderView != view)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    reloadIfLoaded();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (m_tableFooterView && m_tableFooterView != view)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    reloadIfLoaded();
}

void UITableView::reload()
{
    // Cells are retired before measuring because their index paths belong to the old data.
    // retireCell also resets each cell's selected state.
    m_selected.reset();
    retireAllCells();
    measure();
}

// Unlike reload, this keeps the cells and the selection. tileVisible then moves each kept cell to
// its newly measured rect.
void UITableView::relayout() { measure(); }

long UITableView::numberOfSections()
{
    // Asking about rows loads the data on first need.
    loadIfNeeded();
    return static_cast<long>(m_sections.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    loadIfNeeded();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return 0;
    // rowTops has one entry more than there are rows: 3 rows give 4 tops, so 3.
    return static_cast<long>(m_sections[section].rowTops.size()) - 1;
}

void UITableView::measure()
{
    // Old header and footer views are taken out of the content first, since the delegate may hand
    // back different views this time.
    auto dataSource = m_dataSource.lock();
    auto delegate = m_tableDelegate.lock();
    for (auto& section : m_sections) {
        if (section.header)
            section.header->removeFromSuperview();
        if (section.footer)
            section.footer->removeFromSuperview();
    }
    m_sections.clear();

    CGFloat width = bounds().width();
    CGFloat y = 0;
    if (m_tableHeaderView) {
        CGFloat height = m_tableHeaderView->frame().height();
        placeInContent(m_tableHeaderView, CGRectMake(0, y, width, height));
        y += height;
    }
    // A negative section count counts as none. Sections exist only with a data source, which is
    // why dataSource is used below without a check.
    long sections = dataSource ? std::max(0L, dataSource->numberOfSectionsInTableView(*this)) : 0;
    for (long s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        section.header = delegate ? delegate->viewForHeaderInSection(*this, s) : nullptr;
        auto askedHeader = delegate ? delegate->heightForHeaderInSection(*this, s) : std::nullopt;
        // A header view from the delegate wins over a title. A title header is built at the asked
        // height, else at sectionHeaderHeight.
        if (!section.header) {
            if (auto title = dataSource->titleForHeaderInSection(*this, s))
                section.header = titleHeaderView(*title, CGSize { width, askedHeader.value_or(m_sectionHeaderHeight) });
        }
        section.headerHeight = heightOf(section.header, askedHeader, m_sectionHeaderHeight);
        y += section.headerHeight;

        // A negative row count counts as none. The reserve covers the extra closing top.
        long rows = std::max(0L, dataSource->numberOfRowsInSection(*this, s));
        section.rowTops.reserve(static_cast<size_t>(rows) + 1);
        for (long r = 0; r < rows; ++r) {
            // Example: with y at 28 after a header and rowHeight 44, two rows give tops 28, 72,
            // 116, and the footer begins at 116.
            section.rowTops.push_back(y);
            auto asked = delegate ? delegate->heightForRowAtIndexPath(*this, NSIndexPath::indexPathForRow(r, s)) : std::nullopt;
            // A negative asked height counts as zero. Such a row still gets a top, equal to the
            // next one.
            y += std::max<CGFloat>(0, asked.value_or(m_rowHeight));
        }
        section.rowTops.push_back(y);

        section.footer = delegate ? delegate->viewForFooterInSection(*this, s) : nullptr;
        section.footerHeight = heightOf(section.footer, delegate ? delegate->heightForFooterInSection(*this, s) : std::nullopt,
            m_sectionFooterHeight);
        y += section.footerHeight;
        m_sections.push_back(std::move(section));
    }
    if (m_tableFooterView) {
        CGFloat height = m_tableFooterView->frame().height();
        placeInContent(m_tableFooterView, CGRectMake(0, y, width, height));
        y += height;
    }
    // Header and footer views are few: they stay in place; the clipping hides those off screen.
    for (auto& section : m_sections) {
        // A header or footer of zero height stays out of the content, since it was removed at the
        // start of measure.
        if (section.header && section.headerHeight > 0)
            placeInContent(section.header, CGRectMake(0, section.top, width, section.headerHeight));
        if (section.footer && section.footerHeight > 0)
            placeInContent(section.footer, CGRectMake(0, section.rowTops.back(), width, section.footerHeight));
    }
    // The tile container and the content size both span the total height y. The offset is then
    // pulled back into range in case the content shrank.
    tileContainer().setFrame(CGRectMake(0, 0, width, y));
    setContentSize(CGSize { width, y });
    keepOffsetInRange();
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath)
{
    loadIfNeeded();
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(m_sections.size()))
        return CGRectZero;
    const auto& tops = m_sections[indexPath.section].rowTops;
    // The row needs a closing top after it, so the valid rows are 0 to tops.size() - 2.
    if (indexPath.row < 0 || indexPath.row + 1 >= static_cast<long>(tops.size()))
        return CGRectZero;
    return CGRectMake(0, tops[indexPath.row], bounds().width(), tops[indexPath.row + 1] - tops[indexPath.row]);
}

void UITableView::tileVisible()
{
    // The visible band runs from the offset down one bounds height, in content coordinates.
    CGFloat top = contentOffset().y;
    CGFloat bottom = top + bounds().height();
    std::set<NSIndexPath> wanted;
    for (long s = 0; s < static_cast<long>(m_sections.size()); ++s) {
        const auto& tops = m_sections[s].rowTops;
        // Skips sections with no rows and sections that lie wholly above or below the band.
        if (tops.size() < 2 || tops.back() <= top || tops.front() >= bottom)
            continue;
        // Rows are in order: start at the last row that begins at or above the top.
        auto first = std::upper_bound(tops.begin(), tops.end() - 1, top);
        // Example: with tops 28, 72, 116, 160 and top 80, upper_bound finds 116 at index 2, so r
        // starts at 1, the row beginning at 72. If every top is below the band's top, r clamps to
        // 0.
        long r = std::max<long>(0, static_cast<long>(first - tops.begin()) - 1);
        for (; r + 1 < static_cast<long>(tops.size()) && tops[r] < bottom; ++r) {
            // A row is wanted if it ends below the band's top and has a height. Zero-height rows
            // never get a cell.
            if (tops[r + 1] > top && tops[r + 1] > tops[r])
                wanted.insert(NSIndexPath::indexPathForRow(r, s));
        }
    }
    // Leaving rows are collected first because retireCell erases from m_cells, which the loop is
    // walking.
    std::vector<NSIndexPath> leaving;
    for (auto& [indexPath, cell] : m_cells) {
        if (!wanted.count(indexPath))
            leaving.push_back(indexPath);
    }
    for (auto& indexPath : leaving)
        retireCell(indexPath);

    auto dataSource = m_dataSource.lock();
    // Cells get only a weak link to the table, so a shown cell does not keep its table alive.
    std::weak_ptr<UITableView> weak = std::static_pointer_cast<UITableView>(shared_from_this());
    for (auto& indexPath : wanted) {
        CGRect rect = rectForRowAtIndexPath(indexPath);
        // A row that is already shown keeps its cell and only moves to the row's current rect.
        if (auto it = m_cells.find(indexPath); it != m_cells.end()) {
            placeInContent(it->second, rect);
            continue;
        }
        // Without a data source every wanted row gets no cell, and the error is reported again for
        // each row.
        auto cell = dataSource ? dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
        if (!cell) {
            reportProgrammingError("UITableView dataSource returned no cell for the row " + indexPath.description());
            continue;
        }
        cell->m_tableView = weak;
        // The selection is applied anew because retired cells come back unselected.
        cell->setSelected(m_selected == indexPath);
        placeInContent(cell, rect);
        m_cells[indexPath] = cell;
    }
}

void UITableView::retireCell(const NSIndexPath& indexPath)
{
    auto it = m_cells.find(indexPath);
    if (it == m_cells.end())
        return;
    // The cell is taken out of the map before it is detached, then unlinked from the table and
    // unselected. It is queued under its own reuse identifier.
    auto cell = std::move(it->second);
    m_cells.erase(it);
    cell->removeFromSuperview();
    cell->m_tableView.reset();
    cell->setSelected(false);
    reuse().enqueue(UIReuseQueue::cellKind, cell->reuseIdentifier(), cell);
}

void UITableView::retireAllCells()
{
    std::vector<NSIndexPath> shown;
    // The keys are copied first because retireCell erases entries from m_cells.
    for (auto& entry : m_cells)
        shown.push_back(entry.first);
    for (auto& indexPath : shown)
        retireCell(indexPath);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    // The queue hands out either a retired cell (reused) or a new one from the registered maker.
    // Only a retired cell gets prepareForReuse.
    auto dequeued = reuse().dequeue(UIReuseQueue::cellKind, identifier);
    if (!dequeued.view)
        return nullptr;
    auto cell = std::dynamic_pointer_cast<UITableViewCell>(dequeued.view);
    if (!cell) {
        reportProgrammingError("the view registered for the cell identifier '" + identifier + "' is not a UITableViewCell");
        return nullptr;
    }
    // The identifier is stamped on the cell so that retireCell later queues it under the same one.
    cell->m_reuseIdentifier = identifier;
    if (dequeued.reused)
        cell->prepareForReuse();
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath)
{
    loadIfNeeded();
    auto it = m_cells.find(indexPath);
    return it == m_cells.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells()
{
    loadIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (auto& entry : m_cells)
        cells.push_back(entry.second);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows()
{
    loadIfNeeded();
    std::vector<NSIndexPath> rows;
    for (auto& entry : m_cells)
        rows.push_back(entry.first);
    return rows;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const
{
    // A linear scan by identity; only cells on screen are found.
    for (auto& [indexPath, shown] : m_cells) {
        if (shown.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated)
{
    // Only the selected row can be deselected. An off-screen selected row has no cell to update,
    // but its selection is still cleared.
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (auto it = m_cells.find(indexPath); it != m_cells.end())
        it->second->setSelected(false, animated);
}

bool UITableView::selectRowByTap(UITableViewCell& cell)
{
    auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return false;
    // Holds the table alive through the delegate call below, which may drop other references to
    // it.
    auto keep = shared_from_this();
    // The previous row is deselected first, without animation. Tapping the selected row again
    // keeps it selected and tells the delegate again.
    if (m_selected && *m_selected != *indexPath)
        deselectRowAtIndexPath(*m_selected, false);
    m_selected = indexPath;
    cell.setSelected(true);
    if (auto delegate = m_tableDelegate.lock())
        delegate->didSelectRowAtIndexPath(*this, *indexPath);
    return true;
}
