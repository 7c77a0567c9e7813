#include "ListTesting.h"

#include "device/Device.h"
#include "services/refresh/LoadMoreNormalFooter.h"
#include "services/refresh/RefreshNormalHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UINavigationController.h"

namespace {

// A screen with a table of 30 rows, a refresh header and a load-more footer.
class RowsScreen : public UIViewController {
public:
    std::shared_ptr<NumberedRows> rows = std::make_shared<NumberedRows>();
    std::shared_ptr<UITableView> table;
    int refreshes { 0 };
    int loads { 0 };

    void viewDidLoad() override
    {
        rows->count = 30;
        table = UITableView::initWithFrame(CGRectMake(0, 0, 320, 480));
        table->setAccessibilityIdentifier("orderListTable");
        table->setDataSource(rows);
        table->setDelegate(rows);
        view()->addSubview(table);
        setRefreshHeader(*table, RefreshNormalHeader::headerWithRefreshingBlock([this] { ++refreshes; }));
        setLoadMoreFooter(*table, LoadMoreNormalFooter::footerWithRefreshingBlock([this] { ++loads; }));
    }
};

struct ListCommandsTest : ListTest {
    void SetUp() override
    {
        ListTest::SetUp();
        window->setRootViewController(UINavigationController::initWithRootViewController(screen));
    }
    // Runs the lines; the first that fails ends the run with its message. What the list commands
    // answered is returned; the checks' own answers ("the screen shows ...") are left out.
    std::string run(const std::vector<std::string>& lines)
    {
        std::string shown;
        for (auto& line : lines) {
            auto result = device->execute(line);
            if (!result.ok)
                return line + ": " + result.message;
            if (line.rfind("expect ", 0) != 0 && line.rfind("absent ", 0) != 0)
                shown += result.message;
        }
        return shown;
    }

    std::shared_ptr<RowsScreen> screen = UIViewController::make<RowsScreen>();
    std::shared_ptr<Device> device = Device::make();
};

TEST_F(ListCommandsTest, RowsAreNumberedByTheirPlaceInTheListAndRowBringsOneWhollyIntoView)
{
    std::string listed = run({ "rows" });
    EXPECT_NE(listed.find("orderListTable: 30 rows, 11 on screen\n  [0] row 0\n  [1] row 1\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("[10] row 10\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("row 11"), std::string::npos) << listed;
    EXPECT_EQ(device->render().find("row 11"), std::string::npos) << "an off-screen row is not drawn";

    EXPECT_EQ(run({ "row 3", "row row 7" }), "tapped row 3: row 3\ntapped row 7: row 7\n");
    EXPECT_EQ(screen->rows->selected, (std::vector<NSIndexPath> { { 0, 3 }, { 0, 7 } }));
    EXPECT_EQ(run({ "row row 25" }), "row row 25: no row on screen shows 'row 25' (try rows)");
    // Row 10 shows only in part: it is scrolled just far enough to show whole, then tapped.
    screen->rows->selected.clear();
    EXPECT_EQ(run({ "row 10" }), "tapped row 10: row 10\n");
    EXPECT_EQ(screen->table->contentOffset().y, 11 * 44 - 480);
    // A row off screen is brought into view; its number stays with it as the list moves.
    EXPECT_EQ(run({ "row 25" }), "tapped row 25: row 25\n");
    CGRect row25 = screen->table->rectForRowAtIndexPath({ 0, 25 });
    EXPECT_GE(row25.y(), screen->table->contentOffset().y);
    EXPECT_LE(row25.maxY(), screen->table->contentOffset().y + 480);
    EXPECT_NE(run({ "rows" }).find("[25] row 25\n"), std::string::npos);
    EXPECT_EQ(run({ "scroll top", "row 2" }), "tapped row 2: row 2\n");
    EXPECT_EQ(screen->rows->selected, (std::vector<NSIndexPath> { { 0, 10 }, { 0, 25 }, { 0, 2 } }));
}

TEST_F(ListCommandsTest, ANumberNoListHoldsIsRefusedAndATextThatIsANumberIsAskedForAsText)
{
    // A number names a row by its place, never a text that holds it (a date holds "-1").
    for (auto [line, answer] : std::vector<std::pair<std::string, std::string>> {
             { "row -1", "row -1: no list on screen holds row -1 (orderListTable: 0 to 29); row text -1 looks for the text" },
             { "row 33", "row 33: no list on screen holds row 33 (orderListTable: 0 to 29); row text 33 looks for the text" },
             { "row 1.2", "row 1.2: no list on screen holds row 1.2 (orderListTable: 0 to 29); row text 1.2 looks for the text" },
             { "row", "row: usage: row <number | section.row | \"text\" | text <text>>" },
             { "row text", "row text: usage: row text <text>" },
         }) {
        EXPECT_EQ(run({ line }), answer);
    }
    EXPECT_TRUE(screen->rows->selected.empty());
    // Quoted, or after the word "text", the number is looked for in what the rows show.
    EXPECT_EQ(run({ "row \"w 2\"", "row text 1" }), "tapped row 2: row 2\ntapped row 1: row 1\n");
    EXPECT_EQ(screen->rows->selected, (std::vector<NSIndexPath> { { 0, 2 }, { 0, 1 } }));
}

TEST_F(ListCommandsTest, ScrollMovesTheContentAndItsEndStartsLoadMore)
{
    EXPECT_EQ(run({ "scroll 440", "expect row 20", "absent row 5" }), "");
    EXPECT_EQ(screen->table->contentOffset().y, 440);
    EXPECT_EQ(run({ "scroll end", "expect 正在加载更多的数据…" }), "");
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(run({ "scroll end" }), "already at the end of orderListTable\n");
    EXPECT_EQ(run({ "scroll top", "expect row 0" }), "");
    EXPECT_EQ(run({ "scroll soon" }), "scroll soon: usage: scroll <points | end | top> [list]");
    EXPECT_EQ(run({ "scroll 10 nowhere" }), "scroll 10 nowhere: 'nowhere' is not a list or scroll view on screen");
}

TEST_F(ListCommandsTest, PullRefreshesInOneStepOrStepByStep)
{
    EXPECT_EQ(run({ "pull", "expect 正在刷新…" }), "Pulled: refreshing\n");
    EXPECT_EQ(screen->refreshes, 1);
    refreshHeader(*screen->table)->endRefreshing();
    settle();

    EXPECT_EQ(run({ "pull begin orderListTable", "pull move 30", "expect 下拉可以刷新", "pull move 30", "expect 松开立即刷新",
                  "pull release" }),
        "");
    EXPECT_EQ(screen->refreshes, 2);
    EXPECT_EQ(run({ "pull move 10" }), "pull move 10: no pull in progress (pull begin first)");
    refreshHeader(*screen->table)->endRefreshing();
    settle();

    // Away from the top a pull first scrolls there, as a person would, and says so.
    EXPECT_EQ(run({ "scroll 300", "pull" }), "Scrolled to the top, then pulled: refreshing\n");
    EXPECT_EQ(screen->refreshes, 3);
}

} // namespace
