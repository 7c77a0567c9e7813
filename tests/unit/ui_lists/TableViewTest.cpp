/*
 * Tests UITableView: cells are made only for rows on screen and then reused, row heights come from
 * the delegate or the table, taps select rows, and a section header and footer appear only around
 * rows. It also covers dequeuing from registered classes and storyboard prototypes. The fixture
 * puts a 320x480 table in the window and makes one NumberedRows object both its data source and
 * its delegate. ListTest collects programming errors, so tests can check that none were raised.
 */
#include "ListTesting.h"

#include "device/ScreenRenderer.h"
#include "ui/UIEventDelivery.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITableViewController.h"
#include "ui/UITapGestureRecognizer.h"

namespace {

struct TableViewTest : ListTest {
    void SetUp() override
    {
        ListTest::SetUp();
        window->addSubview(table);
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    // The row texts the table's subtree holds: on-screen cells only, if it does its job.
    std::vector<std::string> rowTexts() { return textsIn(table); }

    std::shared_ptr<UITableView> table = UITableView::initWithFrame(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<NumberedRows> rows = std::make_shared<NumberedRows>();
};

TEST_F(TableViewTest, ATableOf1000RowsMakesCellsOnlyForTheRowsOnScreen)
{
    table->reloadData();
    // 1000 rows at the default 44-point height give 44000 points of content.
    EXPECT_EQ(table->contentSize(), (CGSize { 320, 44000 }));
    EXPECT_EQ(table->visibleCells().size(), 11u) << "rows 0 to 10 meet the 480 points";
    EXPECT_EQ(rows->cellsMade, 11);
    EXPECT_EQ(rowTexts().size(), 11u);

    // Stepping by 230 leaves rows cut at both edges; 480 / 44 is about 10.9, so at most 12 rows
    // meet the view.
    for (CGFloat y = 0; y <= 44000 - 480; y += 230) {
        table->setContentOffset({ 0, y });
        ASSERT_LE(table->visibleCells().size(), 12u) << "at " << y;
        ASSERT_EQ(rowTexts().size(), table->visibleCells().size()) << "cells that left stay out of the tree, at " << y;
    }
    // The maximum offset is 44000 - 480 = 43520. Row 999 starts at 999 * 44 = 43956, so in the
    // root it sits at 43956 - 43520 = 436.
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_LE(rows->cellsMade, 13) << "cells that leave are reused";
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    auto last = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(999, 0));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->textLabel()->text(), "row 999");
    EXPECT_EQ(last->frameInRoot(), CGRectMake(0, 436, 320, 44));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TableViewTest, RowHeightsComeFromTheDelegateElseFromTheTable)
{
    rows->count = 4;
    // Even rows are 100 high and odd rows fall back to the table's 80, so 100 + 80 + 100 + 80 =
    // 360. Row 3 starts at 280, and row 4 lies past the end, which gives CGRectZero.
    rows->height = [](long row) -> std::optional<CGFloat> {
        if (row % 2 == 0)
            return 100;
        return std::nullopt;
    };
    table->setRowHeight(80);
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 360);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)), CGRectMake(0, 280, 320, 80));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(4, 0)), CGRectZero);
}

TEST_F(TableViewTest, ATapAnywhereInARowSelectsIt)
{
    table->reloadData();
    auto label = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0))->textLabel();
    EXPECT_EQ(viewBlockingTap(label), nullptr) << "a label lets the tap through to its cell";
    EXPECT_TRUE(deliverTap(label));
    EXPECT_TRUE(deliverTap(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0))));
    EXPECT_EQ(rows->selected, (std::vector<NSIndexPath> { { 0, 2 }, { 0, 5 } }));
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(5, 0));
    // Selection holds one row: selecting row 5 leaves row 2's cell unselected.
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0))->isSelected());
    table->deselectRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0), true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0))->isSelected());

    // A tap recognizer above the table takes the tap first; unless it lets touches through, the
    // row is not selected.
    int recognized = 0;
    auto tap = UITapGestureRecognizer::make([&](auto&) { ++recognized; });
    window->addGestureRecognizer(tap);
    // The recognizer takes this tap and cancels the touches, so no row is selected. After
    // cancelsTouchesInView is turned off, the second tap is both recognized and selects row 2.
    deliverTap(label);
    tap->setCancelsTouchesInView(false);
    deliverTap(label);
    EXPECT_EQ(recognized, 2);
    EXPECT_EQ(rows->selected.size(), 3u);
    EXPECT_EQ(rows->selected.back(), NSIndexPath::indexPathForRow(2, 0));
}

// A cell class registered in code, and the table of a search history: a titled header and a
// footer view, both only while there are rows.
class FooterCell : public UITableViewCell {
public:
    std::string className() const override { return "FooterCell"; }

protected:
    friend class UIView;
    using UITableViewCell::UITableViewCell;
    // Runs when the cell is made, so each dequeued footer cell already shows its text.
    void didInit() override { textLabel()->setText("清空搜索历史"); }
};

class History : public NumberedRows {
public:
    // With no rows there is no header title, so an empty table has no header height.
    std::optional<std::string> titleForHeaderInSection(UITableView&, long) override
    {
        return count ? std::optional<std::string>("搜索历史") : std::nullopt;
    }
    // The footer view is a cell dequeued from the class registered under "footer"; with no rows
    // there is none.
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& table, long) override
    {
        return count ? table.dequeueReusableCellWithIdentifier("footer") : nullptr;
    }
};

TEST_F(TableViewTest, SectionHeaderTitleAndFooterViewShowAroundTheRows)
{
    auto history = std::make_shared<History>();
    history->count = 0;
    table->registerClass<FooterCell>("footer");
    table->setDataSource(history);
    table->setDelegate(history);
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 0);
    EXPECT_TRUE(rowTexts().empty());

    history->count = 2;
    table->reloadData();
    EXPECT_EQ(rowTexts(), (std::vector<std::string> { "搜索历史", "row 0", "row 1", "清空搜索历史" }));
    // The default header height, plus two 44-point rows, plus a 44-point footer cell.
    EXPECT_EQ(table->contentSize().height, UITableView::kDefaultSectionHeaderHeight + 2 * 44 + 44)
        << "the footer cell is as tall as its frame";
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).y(), UITableView::kDefaultSectionHeaderHeight);
}

TEST_F(TableViewTest, ADequeueWithoutPrototypeOrClassGivesNoCell)
{
    // With nothing registered under "Cell", a dequeue gives null, and the error check at the end
    // shows it raised no programming error.
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("Cell"));
    table->registerClass<FooterCell>("footer");
    auto cell = table->dequeueReusableCellWithIdentifier("footer");
    ASSERT_TRUE(std::dynamic_pointer_cast<FooterCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "footer");
    EXPECT_TRUE(errors.empty());
}

// A storyboard scene with a product table whose cell is a prototype, and a table view
// controller scene without any.
class ProductCell : public UITableViewCell {
public:
    std::string className() const override { return "ProductCell"; }
    // Weak reference to the label the prototype adds to the cell's content view; the cell keeps
    // ownership.
    std::weak_ptr<UILabel> productName;
    int reuses { 0 };
    // Counts reuses, so a test can see that a cell that scrolled away was handed out again.
    void prepareForReuse() override { ++reuses; }

protected:
    friend class UIView;
    using UITableViewCell::UITableViewCell;
};

class ProductScreen : public UIViewController, public NumberedRows {
public:
    std::weak_ptr<UITableView> productTable;
    // Replaces the NumberedRows cell: it dequeues the storyboard prototype and names the product.
    // A null cell is returned as is when the cast to ProductCell fails.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override
    {
        auto cell = std::dynamic_pointer_cast<ProductCell>(table.dequeueReusableCellWithIdentifier("ProductListCellIdentifier"));
        if (cell)
            cell->productName.lock()->setText("product " + std::to_string(indexPath.row));
        return cell;
    }
};

class CompanyChooser : public UITableViewController {
protected:
    friend class UIViewController;
    CompanyChooser() = default;
};

// The "Products" scene builds a 300-high table with 100-high rows, served by its own screen, and a
// prototype under "ProductListCellIdentifier" that adds a name label at x 110. The "Chooser" scene
// registers no prototype.
const UIStoryboardRegistration listsStoryboard("ListsTest", [](UIStoryboardDefinition& storyboard) {
    storyboard
        .scene<ProductScreen>("Products",
            [](ProductScreen& screen, const std::shared_ptr<UIView>& root) {
                auto table = UITableView::initWithFrame(CGRectMake(0, 0, 320, 300));
                table->setRowHeight(100);
                table->setDataSource(screen.self<ProductScreen>());
                table->setDelegate(screen.self<ProductScreen>());
                root->addSubview(table);
                screen.productTable = table;
            })
        .cellPrototype<ProductCell>("ProductListCellIdentifier", [](ProductCell& cell) {
            auto name = UIView::make<UILabel>(CGRectMake(110, 10, 200, 20));
            cell.contentView()->addSubview(name);
            cell.productName = name;
        });
    storyboard.scene<CompanyChooser>("Chooser");
});

TEST_F(TableViewTest, StoryboardPrototypesServeTheTablesOfTheirScene)
{
    auto screen = std::dynamic_pointer_cast<ProductScreen>(
        UIStoryboard::storyboardWithName("ListsTest")->instantiateViewControllerWithIdentifier("Products"));
    ASSERT_TRUE(screen);
    screen->count = 10;
    window->addSubview(screen->view());
    auto products = screen->productTable.lock();
    ASSERT_TRUE(products);
    // 300 / 100 shows exactly three rows.
    EXPECT_EQ(textsIn(products), (std::vector<std::string> { "product 0", "product 1", "product 2" }));
    auto cell = std::dynamic_pointer_cast<ProductCell>(products->visibleCells().front());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ProductListCellIdentifier");

    // Ten 100-high rows give offsets up to 700, which shows rows 7 to 9. The first cell has left
    // the view and was reused once.
    products->setContentOffset({ 0, 700 });
    EXPECT_EQ(textsIn(products), (std::vector<std::string> { "product 7", "product 8", "product 9" }));
    EXPECT_EQ(cell->reuses, 1) << "a cell that left came back for a later row";

    // A table view controller's view is a table it serves; without a prototype its screen makes
    // cells of its own.
    auto chooser = std::dynamic_pointer_cast<CompanyChooser>(
        UIStoryboard::storyboardWithName("ListsTest")->instantiateViewControllerWithIdentifier("Chooser"));
    ASSERT_TRUE(chooser);
    auto table = chooser->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dataSource(), std::dynamic_pointer_cast<UITableViewDataSource>(chooser));
    // The Chooser scene has no prototypes, and the Products prototype does not reach it, so both
    // dequeues give null.
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("Cell"));
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("ProductListCellIdentifier"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
