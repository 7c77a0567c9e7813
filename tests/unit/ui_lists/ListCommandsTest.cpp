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
    // Runs the lines; the first that fails ends the run with its message.
    std::string run(const std::vector<std::string>& lines)
    {
        std::string shown;
        for (auto& line : lines) {
            auto result = device->execute(line);
            if (!result.ok)
                return line + ": " + result.message;
            shown += result.message;
        }
        return shown;
    }

    std::shared_ptr<RowsScreen> screen = UIViewController::make<RowsScreen>();
    std::shared_ptr<Device> device = Device::make();
};

TEST_F(ListCommandsTest, RowsListsTheRowsOnScreenAndRowTapsOneByNumberOrText)
{
    std::string listed = run({ "rows" });
    EXPECT_NE(listed.find("orderListTable:\n  [0] 0.0  row 0\n  [1] 0.1  row 1\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("[10] 0.10  row 10\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("row 11"), std::string::npos) << listed;
    EXPECT_EQ(device->render().find("row 11"), std::string::npos) << "an off-screen row is not drawn";

    EXPECT_EQ(run({ "row 3", "row row 7" }), "");
    EXPECT_EQ(screen->rows->selected, (std::vector<NSIndexPath> { { 0, 3 }, { 0, 7 } }));
    EXPECT_EQ(run({ "row row 25" }), "row row 25: no row shows 'row 25' on screen (try rows)");
    EXPECT_EQ(run({ "row 11" }), "row 11: no row 11 on screen (try rows)");
    // Digits past the listed rows are a text a row shows, as an order number is.
    screen->rows->selected.clear();
    EXPECT_EQ(run({ "scroll 440", "row 20", "row 2" }), "");
    EXPECT_EQ(screen->rows->selected, (std::vector<NSIndexPath> { { 0, 20 }, { 0, 12 } }));
    EXPECT_EQ(run({ "row 33" }), "row 33: no row 33 on screen (try rows)");
}

TEST_F(ListCommandsTest, ScrollMovesTheContentAndItsEndStartsLoadMore)
{
    EXPECT_EQ(run({ "scroll 440", "expect row 20", "absent row 5" }), "");
    EXPECT_EQ(screen->table->contentOffset().y, 440);
    EXPECT_EQ(run({ "scroll end", "expect 正在加载更多的数据…" }), "");
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(run({ "scroll top", "expect row 0" }), "");
    EXPECT_EQ(run({ "scroll soon" }), "scroll soon: usage: scroll <points | end | top> [list]");
    EXPECT_EQ(run({ "scroll 10 nowhere" }), "scroll 10 nowhere: 'nowhere' is not a list or scroll view on screen");
}

TEST_F(ListCommandsTest, PullRefreshesInOneStepOrStepByStep)
{
    EXPECT_EQ(run({ "pull", "expect 正在刷新…" }), "");
    EXPECT_EQ(screen->refreshes, 1);
    refreshHeader(*screen->table)->endRefreshing();
    settle();

    EXPECT_EQ(run({ "pull begin orderListTable", "pull move 30", "expect 下拉可以刷新", "pull move 30", "expect 松开立即刷新",
                  "pull release" }),
        "");
    EXPECT_EQ(screen->refreshes, 2);
    EXPECT_EQ(run({ "pull move 10" }), "pull move 10: no pull in progress (pull begin first)");
}

} // namespace
