#pragma once
// What the list tests share: a table data source that makes its cells in code the way a screen
// without a prototype does, a scroll delegate that records what it hears, and a window to put
// views in.

#include "foundation/RunLoop.h"
#include "ui/UIApplication.h"
#include "ui/UILabel.h"
#include "ui/UITableView.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// "row N" rows in one section; heights from `height` when set, else the table's rowHeight.
class NumberedRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    long numberOfRowsInSection(UITableView&, long) override { return count; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = UITableViewCell::initWithStyle(UITableViewCellStyleDefault, "Cell");
            ++cellsMade;
        }
        cell->textLabel()->setText("row " + std::to_string(indexPath.row));
        return cell;
    }
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override
    {
        if (height)
            return height(indexPath.row);
        return std::nullopt;
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override { selected.push_back(indexPath); }

    long count { 1000 };
    std::function<std::optional<CGFloat>(long row)> height;
    int cellsMade { 0 };
    std::vector<NSIndexPath> selected;
};

// The offsets and events a scroll view reports.
class ScrollRecorder : public virtual UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView& scrollView) override { offsets.push_back(scrollView.contentOffset()); }
    void scrollViewWillBeginDragging(UIScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override
    {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { events.push_back("didEndScrollingAnimation"); }

    std::vector<CGPoint> offsets;
    std::vector<std::string> events;
};

// The texts shown by the views of a subtree, depth first.
inline std::vector<std::string> textsIn(const std::shared_ptr<UIView>& view)
{
    std::vector<std::string> texts;
    if (!view->visibleText().empty())
        texts.push_back(view->visibleText());
    for (auto& child : view->subviews()) {
        auto inner = textsIn(child);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}

struct ListTest : testing::Test {
    void SetUp() override
    {
        RunLoop::main().reset();
        UIApplication::setSharedApplication(nullptr);
        setProgrammingErrorHandler([this](const std::string& message) { errors.push_back(message); });
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        setProgrammingErrorHandler(nullptr);
        UIApplication::setSharedApplication(nullptr);
        RunLoop::main().reset();
    }
    // Lets a scroll animation run to its end.
    static void settle() { RunLoop::main().advance(UIScrollView::kScrollAnimationDuration + 0.05); }

    std::shared_ptr<UIWindow> window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 568));
    std::vector<std::string> errors;
};
