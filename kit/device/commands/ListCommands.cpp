// The device's commands for lists and scrolling: the rows on screen, a tap on a row, a pull-down
// of the refresh header and a scroll.
//
//   rows                       lists the rows and cells on screen, numbered for `row`
//   row 3 | row 待发货订单       taps row 3 of that list, or the first row that shows the text
//   pull                       pulls past the refresh header and lets go
//   pull begin / pull move 40 / pull release    the same, step by step
//   scroll 300 | scroll end | scroll top        drags the content on, to its end or to its top

#include "device/Device.h"
#include "device/ScreenRenderer.h"
#include "device/commands/Commands.h"
#include "foundation/RunLoop.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIApplication.h"
#include "ui/UICollectionView.h"
#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIEventDelivery.h"
#include "ui/UITableView.h"
#include "ui/UITextView.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

using DeviceCommands::fail;
using DeviceCommands::ok;

// How far a one-step pull goes when the scroll view has no header to pull past.
constexpr CGFloat kPullWithoutHeader = 80;

std::vector<std::shared_ptr<UIView>> shownViews()
{
    auto application = UIApplication::sharedApplication();
    return ScreenRenderer::visibleViews(application ? application->keyWindow() : nullptr);
}

struct ListedRow {
    std::shared_ptr<UIView> list;
    std::shared_ptr<UIView> cell;
    NSIndexPath indexPath;
    std::string text;
};

// What a cell shows: the texts of its visible views, in drawing order.
std::string cellText(const std::shared_ptr<UIView>& view)
{
    std::string text;
    if (!view->isVisibleInTree() || ScreenRenderer::isCoveredBySibling(*view))
        return text;
    std::string line = view->screenDescription();
    for (auto& child : view->subviews()) {
        std::string inner = cellText(child);
        if (!inner.empty())
            line += (line.empty() ? "" : " | ") + inner;
    }
    return line;
}

template<typename Cell>
void addRows(std::vector<ListedRow>& rows, const std::shared_ptr<UIView>& list, const std::vector<std::shared_ptr<Cell>>& cells,
    const std::function<std::optional<NSIndexPath>(const Cell&)>& indexPathOf)
{
    for (auto& cell : cells) {
        auto indexPath = indexPathOf(*cell);
        if (indexPath && cell->isVisibleInTree())
            rows.push_back({ list, cell, *indexPath, cellText(cell) });
    }
}

// The rows of every table and collection view on screen, list by list in drawing order.
std::vector<ListedRow> rowsOnScreen()
{
    std::vector<ListedRow> rows;
    for (auto& view : shownViews()) {
        if (auto table = std::dynamic_pointer_cast<UITableView>(view)) {
            addRows<UITableViewCell>(rows, view, table->visibleCells(), [&](auto& cell) { return table->indexPathForCell(cell); });
        } else if (auto collection = std::dynamic_pointer_cast<UICollectionView>(view)) {
            addRows<UICollectionViewCell>(rows, view, collection->visibleCells(),
                [&](auto& cell) { return collection->indexPathForCell(cell); });
        }
    }
    return rows;
}

std::string listName(const UIView& list)
{
    return list.accessibilityIdentifier().empty() ? list.className() : list.accessibilityIdentifier();
}

Device::Result listRows()
{
    auto rows = rowsOnScreen();
    if (rows.empty())
        return fail("no rows on screen");
    std::ostringstream out;
    std::shared_ptr<UIView> list;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].list != list) {
            list = rows[i].list;
            out << listName(*list) << ":\n";
        }
        out << "  [" << i << "] " << rows[i].indexPath.section << "." << rows[i].indexPath.row << "  " << rows[i].text << "\n";
    }
    return ok(out.str());
}

Device::Result tapRow(const std::string& which)
{
    if (which.empty())
        return fail("usage: row <number | text>");
    auto rows = rowsOnScreen();
    const ListedRow* chosen = nullptr;
    size_t index = 0;
    auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), index);
    bool number = error == std::errc {} && end == which.data() + which.size();
    // A run of digits beyond the listed rows is a text the rows show (an order number).
    if (number && index >= rows.size())
        number = std::none_of(rows.begin(), rows.end(), [&](const ListedRow& row) { return row.text.find(which) != std::string::npos; });
    if (number) {
        if (index < rows.size())
            chosen = &rows[index];
    } else {
        for (auto& row : rows) {
            if (row.text.find(which) != std::string::npos) {
                chosen = &row;
                break;
            }
        }
    }
    if (!chosen)
        return fail("no row " + (number ? which : "shows '" + which + "'") + " on screen (try rows)");
    if (auto refusal = DeviceCommands::tapRefusal(chosen->cell))
        return fail("row " + which + " cannot be tapped: " + *refusal);
    if (!deliverTap(chosen->cell))
        return fail("row " + which + " does not respond to a tap");
    return ok();
}

bool scrollsHorizontally(const UIScrollView& scrollView)
{
    auto collection = dynamic_cast<const UICollectionView*>(&scrollView);
    auto flow = collection ? std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collection->collectionViewLayout()) : nullptr;
    return flow && flow->scrollDirection() == UICollectionViewScrollDirectionHorizontal;
}

// The scroll view a command acts on: the one the target names, else the front-most one on screen
// that scrolls and that `preferred` picks, else the front-most one that scrolls.
std::shared_ptr<UIScrollView> scrollViewFor(Device& device, const std::string& target,
    const std::function<bool(const UIScrollView&)>& preferred, std::string& problem)
{
    if (!target.empty()) {
        auto view = std::dynamic_pointer_cast<UIScrollView>(device.findView(target));
        if (!view)
            problem = "'" + target + "' is not a list or scroll view on screen";
        return view;
    }
    std::shared_ptr<UIScrollView> front, frontPreferred;
    for (auto& view : shownViews()) {
        auto scroll = std::dynamic_pointer_cast<UIScrollView>(view);
        // A list laid out at its full height inside a scrolling screen does not scroll itself.
        if (!scroll || std::dynamic_pointer_cast<UITextView>(view) || !scroll->isScrollEnabled())
            continue;
        front = scroll;
        if (preferred(*scroll))
            frontPreferred = scroll;
    }
    auto chosen = frontPreferred ? frontPreferred : front;
    if (!chosen)
        problem = "no list or scroll view on screen";
    return chosen;
}

void letContentSettle() { RunLoop::main().advance(UIScrollView::kScrollAnimationDuration + 0.05); }

std::weak_ptr<UIScrollView> s_pulling;

Device::Result pull(Device& device, const std::vector<std::string>& words)
{
    std::string step = words.empty() ? "" : words[0];
    bool stepwise = step == "begin" || step == "move" || step == "release";
    if (step == "move" || step == "release") {
        auto scroll = s_pulling.lock();
        if (!scroll || !scroll->isDragging())
            return fail("no pull in progress (pull begin first)");
        if (step == "release") {
            scroll->endDragging();
            s_pulling.reset();
            letContentSettle();
            return ok();
        }
        double points = 0;
        if (words.size() != 2 || !(std::istringstream(words[1]) >> points))
            return fail("usage: pull move <points>");
        scroll->moveDragBy({ 0, points });
        return ok();
    }
    std::string target;
    for (size_t i = stepwise ? 1 : 0; i < words.size(); ++i)
        target += (target.empty() ? "" : " ") + words[i];
    std::string problem;
    auto scroll = scrollViewFor(device, target, [](const UIScrollView& s) { return refreshHeader(s) != nullptr; }, problem);
    if (!scroll)
        return fail(problem);
    if (!scroll->beginDragging())
        return fail("the content does not scroll");
    if (stepwise) {
        s_pulling = scroll;
        return ok();
    }
    auto header = refreshHeader(*scroll);
    scroll->moveDragBy({ 0, header ? header->frame().height() + 10 : kPullWithoutHeader });
    scroll->endDragging();
    letContentSettle();
    return ok();
}

Device::Result scroll(Device& device, const std::vector<std::string>& words)
{
    if (words.empty())
        return fail("usage: scroll <points | end | top> [list]");
    std::string target;
    for (size_t i = 1; i < words.size(); ++i)
        target += (target.empty() ? "" : " ") + words[i];
    std::string problem;
    auto scrollView = scrollViewFor(device, target, [](const UIScrollView& s) {
        return dynamic_cast<const UITableView*>(&s) || dynamic_cast<const UICollectionView*>(&s);
    }, problem);
    if (!scrollView)
        return fail(problem);
    bool horizontal = scrollsHorizontally(*scrollView);
    auto along = [horizontal](CGPoint point) { return horizontal ? point.x : point.y; };
    CGFloat current = along(scrollView->contentOffset());
    CGFloat distance = 0;
    if (words[0] == "end") {
        distance = along(scrollView->maximumContentOffset()) - current;
    } else if (words[0] == "top") {
        distance = along(scrollView->minimumContentOffset()) - current;
    } else if (!(std::istringstream(words[0]) >> distance) || !std::isfinite(distance)) {
        return fail("usage: scroll <points | end | top> [list]");
    }
    if (!scrollView->beginDragging())
        return fail("the content does not scroll");
    // The finger moves against the content.
    scrollView->moveDragBy(horizontal ? CGPoint { -distance, 0 } : CGPoint { 0, -distance });
    scrollView->endDragging();
    letContentSettle();
    return ok();
}

const bool listCommandsRegistered = [] {
    Device::registerCommand("rows", "rows: lists the rows and cells of the lists on screen, numbered for `row`",
        Device::WhileAlertOpen::Allowed, [](Device&, auto&, auto&) { return listRows(); });
    Device::registerCommand("row", "row <number | text>: taps the row of that number in `rows`, or the first row showing the text (digits beyond the rows count as text)",
        [](Device&, auto&, const std::string& rest) { return tapRow(rest); });
    Device::registerCommand("pull",
        "pull [list]: pulls the content down past its refresh header and lets go; "
        "pull begin [list], pull move <points>, pull release: the same step by step",
        [](Device& device, auto& words, auto&) { return pull(device, words); });
    Device::registerCommand("scroll",
        "scroll <points | end | top> [list]: drags the content on by the points (back when negative), to its end or to its top",
        [](Device& device, auto& words, auto&) { return scroll(device, words); });
    return true;
}();

} // namespace
