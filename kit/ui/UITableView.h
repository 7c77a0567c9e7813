#pragma once
// A table: sections of rows in one column, with an optional header view above them all and a
// footer view below, and per section a header (a title or a view) and a footer view. The table
// asks its data source and delegate (held weakly) for what it shows, and makes cells only for the
// rows its bounds show: scrolling hands the cells that leave to the reuse queue and asks for the
// rows that come in. It loads its data on reloadData, and by itself on first need (when it comes
// into a window, is laid out, or is asked about its rows). A tap in a row selects it and tells the
// delegate.
//
// Cells come from dequeueReusableCellWithIdentifier: a cell that went off screen, else a new one
// from the storyboard prototype (UIStoryboardScene::cellPrototype) or the class registered under
// the identifier; with neither, no cell.

#include "ui/ListScrollView.h"
#include "ui/NSIndexPath.h"
#include "ui/UITableViewCell.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UITableView;

enum UITableViewStyle : long {
    UITableViewStylePlain = 0,
    UITableViewStyleGrouped = 1,
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual long numberOfRowsInSection(UITableView&, long section) = 0;
    // The cell of a row coming on screen; nullptr is a programming error (the row stays empty).
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) = 0;
    // A section header showing a title (absent: none).
    virtual std::optional<std::string> titleForHeaderInSection(UITableView&, long /*section*/) { return std::nullopt; }
};

// The heights answer absent when the delegate leaves them to the table: rowHeight for a row; for
// a section header or footer the height of its view, else sectionHeaderHeight for a titled
// header, else nothing.
class UITableViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return std::nullopt; }
    virtual std::optional<CGFloat> heightForHeaderInSection(UITableView&, long /*section*/) { return std::nullopt; }
    virtual std::optional<CGFloat> heightForFooterInSection(UITableView&, long /*section*/) { return std::nullopt; }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long /*section*/) { return nullptr; }
    virtual void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) { }
};

class UITableView : public ListScrollView {
public:
    static constexpr CGFloat kDefaultRowHeight = 44;
    static constexpr CGFloat kDefaultSectionHeaderHeight = 28;

    // initWithFrame:style:
    static std::shared_ptr<UITableView> initWithFrame(CGRect frame, UITableViewStyle style = UITableViewStylePlain);
    std::string className() const override { return "UITableView"; }
    UITableViewStyle style() const { return m_style; }

    std::shared_ptr<UITableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const { return m_tableDelegate.lock(); }
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);

    CGFloat rowHeight() const { return m_rowHeight; }
    void setRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(CGFloat height);
    // Above the first section and below the last, as tall as their frames, as wide as the table.
    std::shared_ptr<UIView> tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    // reloadData asks the data source and delegate again for everything and clears the selection.
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // registerClass:forCellReuseIdentifier:
    template<typename T>
    void registerClass(const std::string& identifier)
    {
        static_assert(std::is_base_of_v<UITableViewCell, T>, "a table's cells are UITableViewCells");
        reuse().registerFactory(UIReuseQueue::cellKind, identifier, [] { return UIView::make<T>(CGRectMake(0, 0, 320, 44)); });
    }
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    // The cell showing the row; nullptr when the row is not on screen.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    // The cells on screen, in row order.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    // The row's place in content coordinates; CGRectZero for a row the table does not have.
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);

    std::optional<NSIndexPath> indexPathForSelectedRow() const { return m_selected; }
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

protected:
    friend class UIView;
    explicit UITableView(CGRect frame = CGRectZero, UITableViewStyle style = UITableViewStylePlain);
    void reload() override;
    void relayout() override;
    void tileVisible() override;

private:
    friend class UITableViewCell;
    struct Section {
        CGFloat top { 0 };
        CGFloat headerHeight { 0 };
        std::shared_ptr<UIView> header;
        std::vector<CGFloat> rowTops; // one more than rows: the last is where the footer begins
        CGFloat footerHeight { 0 };
        std::shared_ptr<UIView> footer;
    };

    // Measures every row and places the header and footer views.
    void measure();
    void retireCell(const NSIndexPath& indexPath);
    void retireAllCells();
    bool selectRowByTap(UITableViewCell& cell);

    UITableViewStyle m_style;
    std::weak_ptr<UITableViewDataSource> m_dataSource;
    std::weak_ptr<UITableViewDelegate> m_tableDelegate;
    CGFloat m_rowHeight { kDefaultRowHeight };
    CGFloat m_sectionHeaderHeight { kDefaultSectionHeaderHeight };
    CGFloat m_sectionFooterHeight { 0 };
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<UIView> m_tableFooterView;
    std::vector<Section> m_sections;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> m_cells;
    std::optional<NSIndexPath> m_selected;
};
