// The device's commands for lists and scrolling: the rows on screen, a tap on a row, a pull-down
// of the refresh header and a scroll.
//
//   rows                       lists the rows and cells on screen, numbered by their place in
//                              their list (3, or section and row 1.3 in a list of sections)
//   row 3 | row 待发货订单       brings row 3 wholly into view and taps it, or the first row on
//   row "2015-06" | row text 1 screen that shows the text; a number no list holds is refused
//   pull                       scrolls to the top when it is not there, pulls past the refresh
//                              header and lets go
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
#include <cctype>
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

using ScreenRenderer::cellText;

// A table or collection view on screen, as `rows` and `row` see it: its rows are numbered by
// their place in the list, so a number stays with its row however the list moves.
struct ShownList {
    std::shared_ptr<UIScrollView> view;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UICollectionView> collection;

    long sections() const { return table ? table->numberOfSections() : collection->numberOfSections(); }
    long rowsIn(long section) const
    {
        return table ? table->numberOfRowsInSection(section) : collection->numberOfItemsInSection(section);
    }
    long rowCount() const
    {
        long count = 0;
        for (long s = 0; s < sections(); ++s)
            count += rowsIn(s);
        return count;
    }
    bool contains(const NSIndexPath& path) const
    {
        return path.section >= 0 && path.section < sections() && path.row >= 0 && path.row < rowsIn(path.section);
    }
    // "3" in a list of one section, "1.3" (section and row) in one of several.
    std::string number(const NSIndexPath& path) const
    {
        return sections() > 1 ? std::to_string(path.section) + "." + std::to_string(path.row) : std::to_string(path.row);
    }
    std::optional<CGRect> rectInContent(const NSIndexPath& path) const
    {
        if (table)
            return table->rectForRowAtIndexPath(path);
        auto attributes = collection->layoutAttributesForItemAtIndexPath(path);
        return attributes ? std::optional<CGRect>(attributes->frame) : std::nullopt;
    }
    std::shared_ptr<UIView> cellAt(const NSIndexPath& path) const
    {
        if (table)
            return table->cellForRowAtIndexPath(path);
        return collection->cellForItemAtIndexPath(path);
    }
    std::vector<ListedRow> shownRows() const
    {
        std::vector<ListedRow> rows;
        auto add = [&](const std::shared_ptr<UIView>& cell, std::optional<NSIndexPath> path) {
            if (path && cell->isVisibleInTree())
                rows.push_back({ view, cell, *path, cellText(cell) });
        };
        if (table) {
            for (auto& cell : table->visibleCells())
                add(cell, table->indexPathForCell(*cell));
        } else {
            for (auto& cell : collection->visibleCells())
                add(cell, collection->indexPathForCell(*cell));
        }
        std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.indexPath < b.indexPath; });
        return rows;
    }
};

std::vector<ShownList> listsOnScreen()
{
    std::vector<ShownList> lists;
    for (auto& view : shownViews()) {
        if (auto table = std::dynamic_pointer_cast<UITableView>(view))
            lists.push_back({ table, table, nullptr });
        else if (auto collection = std::dynamic_pointer_cast<UICollectionView>(view))
            lists.push_back({ collection, nullptr, collection });
    }
    return lists;
}

std::string listName(const UIView& list)
{
    return list.accessibilityIdentifier().empty() ? list.className() : list.accessibilityIdentifier();
}

Device::Result listRows()
{
    std::ostringstream out;
    for (auto& list : listsOnScreen()) {
        auto rows = list.shownRows();
        if (rows.empty())
            continue;
        long count = list.rowCount();
        out << listName(*list.view) << ": " << count << (count == 1 ? " row" : " rows") << ", " << rows.size() << " on screen\n";
        for (auto& row : rows)
            out << "  [" << list.number(row.indexPath) << "] " << row.text << "\n";
    }
    if (out.str().empty())
        return fail("no rows on screen");
    return ok(out.str());
}

// "3" or "1.3": a row, or a section and a row.
std::optional<NSIndexPath> parseRowNumber(const std::string& text)
{
    auto whole = [](std::string_view part) -> std::optional<long> {
        long value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc {} || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        return value;
    };
    auto dot = text.find('.');
    if (dot == std::string::npos) {
        auto row = whole(text);
        return row ? std::optional<NSIndexPath>(NSIndexPath { 0, *row }) : std::nullopt;
    }
    auto section = whole(std::string_view(text).substr(0, dot));
    auto row = whole(std::string_view(text).substr(dot + 1));
    return section && row ? std::optional<NSIndexPath>(NSIndexPath { *section, *row }) : std::nullopt;
}

// Scrolls the list so that the row lies wholly in the part of it that is on screen, as a person
// brings a row into view before touching it.
void scrollRowIntoView(const ShownList& list, const NSIndexPath& path)
{
    auto rect = list.rectInContent(path);
    auto& scroll = *list.view;
    auto shown = scroll.visibleRectInRoot();
    if (!rect || !shown)
        return;
    const CGRect frame = scroll.frameInRoot();
    CGPoint offset = scroll.contentOffset();
    auto fit = [](CGFloat& offset, CGFloat clipBefore, CGFloat shownLength, CGFloat rowStart, CGFloat rowLength) {
        CGFloat first = offset + clipBefore;
        if (rowStart < first || rowLength > shownLength)
            offset -= first - rowStart;
        else if (rowStart + rowLength > first + shownLength)
            offset += rowStart + rowLength - (first + shownLength);
    };
    fit(offset.x, shown->x() - frame.x(), shown->width(), rect->x(), rect->width());
    fit(offset.y, shown->y() - frame.y(), shown->height(), rect->y(), rect->height());
    CGPoint minimum = scroll.minimumContentOffset(), maximum = scroll.maximumContentOffset();
    offset = { std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) };
    if (offset != scroll.contentOffset()) {
        scroll.setContentOffset(offset, false);
        RunLoop::main().runPending();
    }
}

const char* const kRowUsage = "usage: row <number | section.row | \"text\" | text <text>>";

Device::Result tapListed(const ShownList& list, const NSIndexPath& path, const std::string& which)
{
    scrollRowIntoView(list, path);
    auto cell = list.cellAt(path);
    if (!cell || !cell->isVisibleInTree())
        return fail("row " + which + " could not be brought into view");
    if (auto refusal = DeviceCommands::tapRefusal(cell))
        return fail("row " + which + " cannot be tapped: " + *refusal);
    const std::string text = cellText(cell);
    if (!deliverTap(cell))
        return fail("row " + which + " does not respond to a tap");
    // Said whatever follows: a tap on a row that opens nothing (a product of a detail screen)
    // changes nothing a person sees, but for the row's highlight fading on a timer.
    return ok("tapped row " + which + (text.empty() ? "" : ": " + text) + "\n");
}

// Whether the word is written as a number: digits, with a minus or a section's dot.
bool looksLikeRowNumber(const std::string& text)
{
    size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    bool digits = false, dot = false;
    for (; at < text.size(); ++at) {
        if (text[at] == '.' && digits && !dot) {
            dot = true;
            digits = false;
        } else if (std::isdigit(static_cast<unsigned char>(text[at]))) {
            digits = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The numbers the lists on screen hold, for a number none holds.
std::string rowRanges(const std::vector<ShownList>& lists)
{
    std::string ranges;
    for (auto& list : lists) {
        std::string part;
        for (long section = 0; section < list.sections(); ++section) {
            const long count = list.rowsIn(section);
            if (count == 0)
                continue;
            const std::string prefix = list.sections() > 1 ? std::to_string(section) + "." : "";
            part += (part.empty() ? "" : ", ") + prefix + "0" + (count > 1 ? " to " + prefix + std::to_string(count - 1) : "");
        }
        ranges += (ranges.empty() ? "" : "; ") + listName(*list.view) + ": " + (part.empty() ? "no rows" : part);
    }
    return ranges;
}

Device::Result tapRowShowing(const std::vector<ShownList>& lists, const std::string& text)
{
    if (text.empty())
        return fail("usage: row text <text>");
    for (auto& list : lists) {
        for (auto& row : list.shownRows()) {
            if (row.text.find(text) != std::string::npos)
                return tapListed(list, row.indexPath, list.number(row.indexPath));
        }
    }
    return fail("no row on screen shows '" + text + "' (try rows)");
}

// A number names a row by its place; a text in quotes, or after the word "text", is looked for in
// what the rows show (an order number, a date); any other word is looked for too.
Device::Result tapRow(const std::string& which)
{
    if (which.empty())
        return fail(kRowUsage);
    auto lists = listsOnScreen();
    if (lists.empty())
        return fail("no list on screen");
    if (which.size() >= 2 && which.front() == '"' && which.back() == '"')
        return tapRowShowing(lists, which.substr(1, which.size() - 2));
    if (which == "text" || which.rfind("text ", 0) == 0)
        return tapRowShowing(lists, which == "text" ? std::string {} : which.substr(5));
    if (!looksLikeRowNumber(which))
        return tapRowShowing(lists, which);
    if (auto path = parseRowNumber(which)) {
        for (auto& list : lists) {
            if (list.contains(*path) && (which.find('.') != std::string::npos || list.sections() == 1))
                return tapListed(list, *path, which);
        }
    }
    return fail("no list on screen holds row " + which + " (" + rowRanges(lists) + "); row text " + which + " looks for the text");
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
    // A pull only refreshes from the top of the content: a person scrolls up first.
    std::string first;
    const CGFloat top = scroll->minimumContentOffset().y;
    if (scroll->contentOffset().y > top + 0.5) {
        if (!scroll->beginDragging())
            return fail("the content does not scroll");
        scroll->moveDragBy({ 0, scroll->contentOffset().y - top });
        scroll->endDragging();
        letContentSettle();
        first = "scrolled to the top, then ";
    }
    if (!scroll->beginDragging())
        return fail("the content does not scroll");
    if (stepwise) {
        s_pulling = scroll;
        return ok(first.empty() ? "" : "scrolled to the top; the pull has begun\n");
    }
    auto header = refreshHeader(*scroll);
    scroll->moveDragBy({ 0, header ? header->frame().height() + 10 : kPullWithoutHeader });
    scroll->endDragging();
    letContentSettle();
    const bool refreshing = header && header->isRefreshing();
    std::string answer = first + (header ? (refreshing ? "pulled: refreshing" : "pulled: no refresh started") : "pulled (the list has no refresh header)");
    answer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    return ok(answer + "\n");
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
    if (std::abs(distance) < 0.5 && (words[0] == "end" || words[0] == "top"))
        return ok(std::string("already at the ") + (words[0] == "end" ? "end" : "top") + " of " + listName(*scrollView) + "\n");
    if (!scrollView->beginDragging())
        return fail("the content does not scroll");
    // The finger moves against the content.
    scrollView->moveDragBy(horizontal ? CGPoint { -distance, 0 } : CGPoint { 0, -distance });
    scrollView->endDragging();
    letContentSettle();
    return ok();
}

const bool listCommandsRegistered = [] {
    Device::registerCommand("rows", "rows: lists the rows and cells of the lists on screen, numbered by their place in their list, for `row`",
        Device::WhileAlertOpen::Allowed, [](Device&, auto& words, auto&) {
            if (!words.empty())
                return fail("usage: rows (it takes no words)");
            return listRows();
        });
    Device::registerCommand("row", "row <number | section.row | \"text\" | text <text>>: brings the row of that number in `rows` wholly into view and taps it, or the first row on screen showing the text (a number no list holds is refused; put a text that is a number in quotes)",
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
