#include "Resources/Storyboards.h"

#include "Order/OrderListTableViewCell.h"
#include "Order/QvOrderListViewController.h"

#include "ui/UILabel.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITableView.h"

namespace {

// Below the navigation bar.
constexpr CGFloat kListTop = 64;
constexpr CGFloat kScreenWidth = 320;
constexpr CGFloat kListHeight = 568 - kListTop;

const UIColor kDarkText = UIColor::rgb(56, 56, 56);
const UIColor kGreyText = UIColor::rgb(149, 149, 149);

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, double fontSize, UIColor color,
    NSTextAlignment alignment = NSTextAlignmentLeft)
{
    auto label = UIView::make<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    parent->addSubview(label);
    return label;
}

// The ordinary row, 80 high: title and status; buyer and phone; time, amount paid and the
// struck amount before discount.
void layoutOrderCell(OrderListTableViewCell& cell)
{
    auto content = cell.contentView();
    content->setBackgroundColor(UIColor::whiteColor());
    cell.setTitleLable(addLabel(content, CGRectMake(15, 8, 215, 20), 15, kDarkText));
    // Shown in every list; a list of all orders also makes it visible by itself.
    cell.setStatusLable(addLabel(content, CGRectMake(230, 8, 75, 20), 14, kDarkText, NSTextAlignmentRight));
    cell.setUserName(addLabel(content, CGRectMake(15, 32, 160, 20), 14, kDarkText));
    cell.setPhoneNo(addLabel(content, CGRectMake(175, 32, 130, 20), 14, kDarkText, NSTextAlignmentRight));
    cell.setTimeLable(addLabel(content, CGRectMake(15, 55, 150, 18), 12, kGreyText));
    cell.setPriceLable(addLabel(content, CGRectMake(165, 55, 70, 18), 14, UIColor::redColor(), NSTextAlignmentRight));
    cell.setOriginPrice(addLabel(content, CGRectMake(235, 55, 70, 18), 14, kDarkText, NSTextAlignmentRight));
}

// The row of a self-pickup order waiting for its pickup, 100 high: the ordinary row and a line
// with the pickup code and the expected pickup date.
void layoutPickUpCell(OrderListTableViewCell& cell)
{
    layoutOrderCell(cell);
    auto content = cell.contentView();
    cell.setPickNOLable(addLabel(content, CGRectMake(15, 77, 145, 18), 14, kDarkText));
    cell.setPrePickUpTime(addLabel(content, CGRectMake(160, 77, 145, 18), 14, kDarkText, NSTextAlignmentRight));
}

// The table fills the screen below the bar; the empty view lies in the same place, hidden until
// a load brings no rows or fails.
void buildOrderList(QvOrderListViewController& screen, const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(UIColor::rgb(240, 240, 240));

    auto table = UITableView::initWithFrame(CGRectMake(0, kListTop, kScreenWidth, kListHeight));
    table->setAccessibilityIdentifier("orderListTable");
    table->setRowHeight(QvOrderListViewController::kRowHeight);
    table->setDataSource(screen.self<QvOrderListViewController>());
    table->setDelegate(screen.self<QvOrderListViewController>());
    root->addSubview(table);
    screen.setOrderListTable(table);

    auto empty = UIView::make(CGRectMake(0, kListTop, kScreenWidth, kListHeight));
    empty->setAccessibilityIdentifier("emptyView");
    empty->setBackgroundColor(UIColor::rgb(240, 240, 240));
    empty->setHidden(true);
    auto message = addLabel(empty, CGRectMake(15, 180, kScreenWidth - 30, 24), 16, kGreyText, NSTextAlignmentCenter);
    message->setText("暂无订单");
    auto hint = addLabel(empty, CGRectMake(15, 208, kScreenWidth - 30, 20), 14, kGreyText, NSTextAlignmentCenter);
    hint->setText("轻触屏幕重新加载");
    root->addSubview(empty);
    screen.setEmptyView(empty);
}

} // namespace

void defineOrderListScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<QvOrderListViewController>("OrderEntry", buildOrderList)
        .cellPrototype<OrderListTableViewCell>(QvOrderListViewController::kCellIdentifier, layoutOrderCell)
        .cellPrototype<OrderListTableViewCell>(QvOrderListViewController::kPickUpCellIdentifier, layoutPickUpCell)
        .segue("DeliveryOrder", "DeliveryOrderViewController")
        .segue("QuickPayOrder", "QuickPayOrderViewController")
        .segue("TransCharge", "TransChargeViewController");
}
