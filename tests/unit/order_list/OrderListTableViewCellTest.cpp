/*
 * Tests OrderListTableViewCell as the order list's table hands it out. The ordinary and the pickup
 * prototype are dequeued from a list screen instantiated from the Order storyboard, filled by
 * configCell from an item built by item(), and checked by their labels' text, colours and
 * attributed runs. The pickup prototype has a code line and an expected-pickup-date line, which
 * are filled only for a self-pickup order in status 6. isPickUpRow decides whether a row is a
 * pickup row. Reuse is tested by putting a filled cell back on the table's reuse queue and
 * dequeuing it again.
 */
#include "KitTest.h"

#include "Order/OrderListItemModel.h"
#include "Order/OrderListTableViewCell.h"
#include "Order/QvOrderListViewController.h"

#include "foundation/NSNumber.h"
#include "ui/NSAttributedString.h"
#include "ui/UILabel.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableView.h"

#include <gtest/gtest.h>

namespace {

// Colour of a label's prefix; the value after the prefix uses kDark.
const UIColor kGrey = UIColor::rgb(149, 149, 149);
const UIColor kDark = UIColor::rgb(56, 56, 56);
const UIFont kFont = UIFont::systemFontOfSize(14);

// The attribute set that one run of a prefixed label is expected to carry.
NSAttributes colourAndFont(UIColor colour)
{
    return { { NSForegroundColorAttributeName, colour }, { NSFontAttributeName, kFont } };
}

// The fields a test varies in an order row: each one left out stays absent on the model, and
// withPost false attaches no post record at all.
struct Row {
    std::optional<NSNumber> status;
    std::optional<NSNumber> postType;
    std::optional<std::string> name;
    std::optional<NSNumber> paid;
    std::optional<NSNumber> total;
    bool withPost { true };
    std::optional<std::string> code {};
    std::optional<std::string> pickUpTime {};
};

// Builds an item with a fixed title, phone number and order time, taking its other fields from the
// row; a post model is attached only when withPost is set.
std::shared_ptr<OrderListItemModel> item(const Row& row)
{
    auto order = std::make_shared<QvOrderModle>();
    order->setOrderTitle(std::string("西湖龙井 250g"));
    order->setOrderStatus(row.status);
    order->setPostType(row.postType);
    order->setUserFullName(row.name);
    order->setUserPhoneNo(std::string("13831415926"));
    order->setOrderTime(std::string("2015-06-01 12:12:30"));
    order->setDiscountAmount(row.paid);
    order->setTotalAmount(row.total);
    auto result = std::make_shared<OrderListItemModel>();
    result->setOrder(order);
    if (row.withPost) {
        auto post = std::make_shared<QvOrderPostModel>();
        post->setStarPickUpCode(row.code);
        post->setPickUpTime(row.pickUpTime);
        result->setOrderPost(post);
    }
    return result;
}

// Cells made from the storyboard's two prototypes, as the list's table makes them.
class OrderListTableViewCellTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        screen = std::dynamic_pointer_cast<QvOrderListViewController>(
            UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderEntry"));
        ASSERT_TRUE(screen);
        // Loads the screen's view, so orderListTable is available before any cell is dequeued.
        screen->view();
    }
    // Null when the dequeued cell is not an OrderListTableViewCell.
    std::shared_ptr<OrderListTableViewCell> cell(const char* identifier)
    {
        return std::dynamic_pointer_cast<OrderListTableViewCell>(screen->orderListTable()->dequeueReusableCellWithIdentifier(identifier));
    }

    std::shared_ptr<QvOrderListViewController> screen;
};

TEST_F(OrderListTableViewCellTest, TheRowShowsItsOrderWithPrefixesStatusAndBothAmounts)
{
    auto row = cell(QvOrderListViewController::kCellIdentifier);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->pickNOLable()) << "the ordinary row has no pickup labels";
    // Status 5 with postType 1 makes an ordinary row waiting to ship; the paid amount is 12.5
    // against a total of 20.
    row->configCell(*item({ NSNumber(5), NSNumber(1), "张伟", NSNumber(12.5), NSNumber(20) }));

    EXPECT_EQ(row->titleLable()->text(), "西湖龙井 250g");
    EXPECT_EQ(row->statusLable()->text(), "待发货");
    EXPECT_EQ(row->statusLable()->textColor(), UIColor::rgb(0, 139, 236));
    EXPECT_EQ(row->phoneNo()->text(), "13831415926");
    EXPECT_EQ(row->timeLable()->text(), "2015-06-01 12:12:30");

    EXPECT_EQ(row->userName()->text(), "下单人：张伟");
    auto runs = row->userName()->attributedText().runs();
    ASSERT_EQ(runs.size(), 2u);
    // The first run is the four-character prefix, including its colon.
    EXPECT_EQ(runs[0].range, NSMakeRange(0, 4));
    EXPECT_EQ(runs[0].attributes, colourAndFont(kGrey));
    EXPECT_EQ(runs[1].attributes, colourAndFont(kDark));

    // The discount amount shows as the price and the total as the struck original price, both with
    // two decimals.
    EXPECT_EQ(row->priceLable()->text(), "12.50");
    EXPECT_EQ(row->originPrice()->text(), "20.00");
    runs = row->originPrice()->attributedText().runs();
    ASSERT_EQ(runs.size(), 1u) << "the whole amount is struck";
    EXPECT_EQ(runs[0].range, NSMakeRange(0, 5));
    auto struck = colourAndFont(kDark);
    // Strikethrough style 1 with a black line is laid over the dark colour and the font.
    struck[NSStrikethroughStyleAttributeName] = 1L;
    struck[NSStrikethroughColorAttributeName] = UIColor::blackColor();
    EXPECT_EQ(runs[0].attributes, struck);
}

TEST_F(OrderListTableViewCellTest, PickUpLinesOnlyForASelfPickUpOrderWaitingForItsPickUp)
{
    struct Case {
        const char* name;
        Row row;
        std::string code;
        std::string date;
    };
    // The lines are filled only for postType 2 in status 6. The date keeps the first ten
    // characters of pickUpTime, so a shorter value shows whole, and a missing code or time leaves
    // just the prefix.
    const Case cases[] = {
        { "code and time", { NSNumber(6), NSNumber(2), "张伟", NSNumber(1), NSNumber(2), true, "48****13", "2015-06-03 18:00:00" },
            "提货码：48****13", "预计提货：2015-06-03" },
        { "a time shorter than a date shows what there is", { NSNumber(6), NSNumber(2), "张伟", {}, {}, true, "48****13", "明天" },
            "提货码：48****13", "预计提货：明天" },
        { "absent code and time show empty values", { NSNumber(6), NSNumber(2), "张伟", {}, {}, true, {}, {} }, "提货码：", "预计提货：" },
        { "an express order in status 6 leaves them alone", { NSNumber(6), NSNumber(1), "张伟", {}, {}, true, "48****13", "2015-06-03" }, "", "" },
        { "a picked-up order leaves them alone", { NSNumber(8), NSNumber(2), "张伟", {}, {}, true, "48****13", "2015-06-03" }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = cell(QvOrderListViewController::kPickUpCellIdentifier);
        ASSERT_TRUE(row && row->pickNOLable() && row->prePickUpTime());
        row->configCell(*item(c.row));
        EXPECT_EQ(row->pickNOLable()->text(), c.code);
        EXPECT_EQ(row->prePickUpTime()->text(), c.date);
        // Runs are checked only where the lines were filled: the code prefix spans four characters
        // and the date prefix five.
        if (!c.code.empty()) {
            EXPECT_EQ(row->pickNOLable()->attributedText().runs().front().range, NSMakeRange(0, 4));
            EXPECT_EQ(row->prePickUpTime()->attributedText().runs().front().range, NSMakeRange(0, 5));
        }
    }
}

TEST_F(OrderListTableViewCellTest, AbsentValuesShowEmptyAndAReusedCellForgetsTheCodeOfItsLastRow)
{
    auto table = screen->orderListTable();
    auto row = cell(QvOrderListViewController::kPickUpCellIdentifier);
    row->configCell(*item({ NSNumber(6), NSNumber(2), "张伟", {}, {}, true, "48****13", "2015-06-03" }));
    ASSERT_EQ(row->pickNOLable()->text(), "提货码：48****13");

    // Off screen and handed out again, now for a pickup row of an express order.
    table->reuseQueue().enqueue({}, QvOrderListViewController::kPickUpCellIdentifier, row);
    auto again = cell(QvOrderListViewController::kPickUpCellIdentifier);
    ASSERT_EQ(again, row);
    // An express order with no post record, name or amounts: every label filled for the previous
    // row must be overwritten.
    again->configCell(*item({ NSNumber(6), NSNumber(1), {}, {}, {}, false }));
    EXPECT_EQ(again->pickNOLable()->text(), "");
    EXPECT_EQ(again->prePickUpTime()->text(), "");
    EXPECT_EQ(again->userName()->text(), "下单人：");
    // Absent amounts print as 0.00.
    EXPECT_EQ(again->priceLable()->text(), "0.00");
    EXPECT_EQ(again->originPrice()->text(), "0.00");

    // A row without its order: nothing to show but the unknown status.
    again->configCell(*std::make_shared<OrderListItemModel>());
    EXPECT_EQ(again->titleLable()->text(), "");
    EXPECT_EQ(again->statusLable()->text(), "未知错误");
    // The fallback status text is shown in yellow.
    EXPECT_EQ(again->statusLable()->textColor(), UIColor::yellowColor());
}

TEST_F(OrderListTableViewCellTest, ATallRowNeedsACodeAndStatusSix)
{
    struct Case {
        const char* name;
        Row row;
        bool pickUp;
    };
    // Status is compared by value, so 6.0 counts as 6, and postType does not decide (the decimal
    // case uses 1). The code must be present and non-empty, and a post record must exist.
    const Case cases[] = {
        { "code, status 6", { NSNumber(6), NSNumber(2), {}, {}, {}, true, "48****13" }, true },
        { "code, status 6 as a decimal", { NSNumber(6.0), NSNumber(1), {}, {}, {}, true, "48****13" }, true },
        { "empty code", { NSNumber(6), NSNumber(2), {}, {}, {}, true, "" }, false },
        { "absent code", { NSNumber(6), NSNumber(2), {}, {}, {}, true, {} }, false },
        { "no delivery record", { NSNumber(6), NSNumber(2), {}, {}, {}, false }, false },
        { "code, status 8", { NSNumber(8), NSNumber(2), {}, {}, {}, true, "48****13" }, false },
        { "code, status absent", { {}, NSNumber(2), {}, {}, {}, true, "48****13" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // isPickUpRow is static and looks only at the item.
        EXPECT_EQ(QvOrderListViewController::isPickUpRow(*item(c.row)), c.pickUp);
    }
}

} // namespace
