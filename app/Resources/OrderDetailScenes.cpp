/*
 * Builds three order-detail scenes in code: a delivery order, a quick-pay order and a recharge
 * order. Each screen gets a scroll view below the navigation bar, and its content view stacks
 * white rows 10 points apart, each pinned below the one before. The last row sets the content's
 * height, and so how far the screen scrolls. The delivery and recharge screens add a bar at the
 * foot, and the scroll view ends above it. Views reach the controllers through their setters;
 * labels that are not handed over carry tags.
 */
#include "Resources/Storyboards.h"

#include "Order/DeliveryOrderViewController.h"
#include "Order/OrderDetailProductTableViewCell.h"
#include "Order/QuickPayOrderViewController.h"
#include "Order/TransChargeViewController.h"

#include "ui/ConstraintMaker.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIScrollView.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITableView.h"
#include "ui/UITextField.h"

#include <tuple>

namespace {

// Below the navigation bar.
constexpr CGFloat kContentTop = 64;
// The delivery screen's foot bar height. Rows are kRowGap apart and kRowHeight high by default,
// kMargin in from the sides, and one-line labels are kLineHeight high.
constexpr CGFloat kBarHeight = 49;
constexpr CGFloat kRowGap = 10;
constexpr CGFloat kRowHeight = 44;
constexpr CGFloat kMargin = 15;
constexpr CGFloat kLineHeight = 22;

// This grey shows in the 10-point gaps between the white rows.
UIColor pageColour() { return UIColor::rgb(240, 240, 240); }

std::shared_ptr<UILabel> addDetailLabel(const std::shared_ptr<UIView>& parent, CGRect frame, long tag = 0,
    const std::string& text = {})
{
    auto label = UIView::make<UILabel>(frame);
    // Tag 0 and empty text unless given; every label here uses the 14-point system font.
    label->setTag(tag);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(14));
    parent->addSubview(label);
    return label;
}

// A label across its row, pinned below `above` (an attribute of another view) with a fixed height.
std::shared_ptr<UILabel> addPinnedLabel(const std::shared_ptr<UIView>& row, const std::shared_ptr<UIView>& above,
    NSLayoutAttribute aboveAttribute, CGFloat gap, CGFloat height, long tag)
{
    // The frame spans 320 - 2 × 15 = 290 points only until layout; the constraints tie the label
    // 15 points in from the row's sides, so its width follows the row.
    auto label = addDetailLabel(row, CGRectMake(kMargin, 0, 320 - 2 * kMargin, height), tag);
    label->makeConstraints([&](ConstraintMaker& make) {
        // The top lies gap points beyond the chosen edge of `above`: with the row and its top
        // edge, the label starts gap points below the row's top.
        make.top().equalTo(above, aboveAttribute).offset(gap);
        make.left().equalTo(row).offset(kMargin);
        make.right().equalTo(row).offset(-kMargin);
        make.height().equalTo(height);
    });
    return label;
}

// A white row across the content, below `above` (or at the top of the content).
std::shared_ptr<UIView> addRow(const std::shared_ptr<UIView>& content, const std::shared_ptr<UIView>& above,
    std::optional<CGFloat> height, const std::string& identifier)
{
    // With no height, the frame's 44 is only a start and no height constraint is added. The row's
    // subviews must then fix its bottom, as the price, invoice and information rows do.
    auto row = UIView::make<UIView>(CGRectMake(0, 0, 320, height.value_or(kRowHeight)));
    row->setBackgroundColor(UIColor::whiteColor());
    // Clipping keeps labels from drawing outside a row that is shorter than they need.
    row->setClipsToBounds(true);
    row->setAccessibilityIdentifier(identifier);
    content->addSubview(row);
    row->makeConstraints([&](ConstraintMaker& make) {
        // The first row sits at the content's top, and each later one 10 points below the bottom
        // of the row before it.
        if (above)
            make.top().equalTo(above, NSLayoutAttributeBottom).offset(kRowGap);
        else
            make.top().equalTo(content);
        make.left().right().equalTo(content);
        if (height)
            make.height().equalTo(*height);
    });
    return row;
}

// The scroll view below the navigation bar down to `bottom` (the top of a bar, or the foot of the
// screen), and the content view that holds the rows and sets how far it scrolls.
std::pair<std::shared_ptr<UIScrollView>, std::shared_ptr<UIView>> addScroll(QvOrderDetailViewController& screen,
    const std::shared_ptr<UIView>& root, const std::shared_ptr<UIView>& bottom)
{
    // Starts 568 - 64 = 504 high, for a 320 × 568 screen; the constraints below then set its real
    // size.
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, kContentTop, 320, 568 - kContentTop));
    scroll->setAccessibilityIdentifier("detailScroll");
    root->addSubview(scroll);
    scroll->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(kContentTop);
        make.left().right().equalTo(root);
        if (bottom)
            make.bottom().equalTo(bottom, NSLayoutAttributeTop);
        else
            make.bottom().equalTo(root);
    });
    auto content = UIView::make<UIView>(CGRectMake(0, 0, 320, 568));
    scroll->addSubview(content);
    content->makeConstraints([&](ConstraintMaker& make) {
        // Top, left and width follow the scroll view, so the content never scrolls sideways. Its
        // bottom is left to endContent, and its height comes from the rows.
        make.top().left().width().equalTo(scroll);
    });
    screen.setDetailScroll(scroll);
    screen.setDetailContent(content);
    return { scroll, content };
}

// The last row ends the content.
void endContent(const std::shared_ptr<UIView>& content, const std::shared_ptr<UIView>& last)
{
    // The content's bottom sits 10 points below the last row; this gives the content its height
    // and the scroll view its range.
    content->makeConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(last).offset(kRowGap); });
}

// A multi-line label at the foot of the screen; its row grows with it.
std::shared_ptr<UIView> addInformationRow(const std::shared_ptr<UIView>& content, const std::shared_ptr<UIView>& above,
    long tag, const std::string& identifier, std::shared_ptr<UILabel>& label)
{
    auto row = addRow(content, above, std::nullopt, identifier);
    // Starts 10 points below the row's top with a fixed height of 100, so with the bottom
    // constraint below the row is 10 + 100 + 10 = 120 points high.
    label = addPinnedLabel(row, row, NSLayoutAttributeTop, kRowGap, 100, tag);
    label->setNumberOfLines(0);
    // The row was added with no height, so without this nothing would fix its bottom.
    row->makeConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(label).offset(kRowGap); });
    return row;
}

std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& parent, const std::string& title,
    const std::string& identifier, CGRect frame, UIControl::Action action, const std::shared_ptr<NSObject>& target)
{
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle(title, UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setFrame(frame);
    button->addTarget(target, std::move(action), UIControlEventTouchUpInside);
    parent->addSubview(button);
    return button;
}

void layoutProductCell(OrderDetailProductTableViewCell& cell)
{
    auto content = cell.contentView();
    // An 80-point image at 15, 10; the text labels start at 105, 10 points to its right.
    auto image = UIView::make<UIImageView>(CGRectMake(kMargin, 10, 80, 80));
    content->addSubview(image);
    cell.setPruductImage(image);
    cell.setProductName(addDetailLabel(content, CGRectMake(105, 10, 200, kLineHeight)));
    cell.setProductDesc(addDetailLabel(content, CGRectMake(105, 38, 200, kLineHeight)));
    cell.setProductPrice(addDetailLabel(content, CGRectMake(105, 68, 120, kLineHeight)));
    // Price and count share the line at 68; the count ends at 235 + 70 = 305, 15 points from the
    // right.
    auto count = addDetailLabel(content, CGRectMake(235, 68, 70, kLineHeight));
    count->setTextAlignment(NSTextAlignmentRight);
    cell.setProductCount(count);
}

// Status; receiver or pickup point; logistics; amounts; the two messages; invoice; products;
// the information block. The bar at the foot holds the ship panel or the pickup panel.
void buildDeliveryOrder(DeliveryOrderViewController& screen, const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(pageColour());

    // Starts at 568 - 49 = 519; its constraints then hold it to the screen's foot, full width and
    // 49 high.
    auto bar = UIView::make<UIView>(CGRectMake(0, 568 - kBarHeight, 320, kBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->setClipsToBounds(true);
    bar->setAccessibilityIdentifier("buttomView");
    root->addSubview(bar);
    bar->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.bottom().equalTo(root);
        make.height().equalTo(kBarHeight);
    });
    screen.setButtomView(bar);

    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UIView> content; // not a structured binding: lambdas capture it (clang 14)
    // The scroll view ends at the bar's top, so no row hides behind the bar.
    std::tie(scroll, content) = addScroll(screen, root, bar);

    // Only the rows reach the controller; the labels inside them carry tags 1000 to 1013, so they
    // can be found by tag.
    auto status = addRow(content, nullptr, kRowHeight, "statusView");
    addDetailLabel(status, CGRectMake(kMargin, 11, 100, kLineHeight), 0, "订单状态");
    auto statusLabel = addDetailLabel(status, CGRectMake(120, 11, 185, kLineHeight), 1000);
    statusLabel->setTextAlignment(NSTextAlignmentRight);
    screen.setStatusView(status);

    // 80 high: name and phone on one line, then the address on up to two lines in 40 points.
    auto receiver = addRow(content, status, 80, "receiverInfoView");
    addDetailLabel(receiver, CGRectMake(kMargin, 8, 185, kLineHeight), 1001);
    auto phone = addDetailLabel(receiver, CGRectMake(200, 8, 105, kLineHeight), 1002);
    phone->setTextAlignment(NSTextAlignmentRight);
    auto address = addDetailLabel(receiver, CGRectMake(kMargin, 34, 290, 40), 1003);
    address->setNumberOfLines(2);
    screen.setReceiverInfoView(receiver);

    auto logistics = addRow(content, receiver, kRowHeight, "deleverInfoView");
    addDetailLabel(logistics, CGRectMake(kMargin, 11, 290, kLineHeight), 1004);
    screen.setDeleverInfoView(logistics);

    // No fixed height: the three chained labels and the bottom constraint make 8 + 22 + 4 + 22 + 4
    // + 22 + 8 = 90 points.
    auto prices = addRow(content, logistics, std::nullopt, "priceInfoView");
    auto total = addPinnedLabel(prices, prices, NSLayoutAttributeTop, 8, kLineHeight, 1005);
    auto discounted = addPinnedLabel(prices, total, NSLayoutAttributeBottom, 4, kLineHeight, 1006);
    auto postage = addPinnedLabel(prices, discounted, NSLayoutAttributeBottom, 4, kLineHeight, 1007);
    prices->makeConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(postage).offset(8); });
    screen.setPriceInfoView(prices);

    auto buyer = addRow(content, prices, kRowHeight, "buyerMessageView");
    addDetailLabel(buyer, CGRectMake(kMargin, 11, 290, kLineHeight), 1008);
    screen.setBuyerMessageView(buyer);
    auto seller = addRow(content, buyer, kRowHeight, "salerMessageView");
    addDetailLabel(seller, CGRectMake(kMargin, 11, 290, kLineHeight), 1009);
    screen.setSalerMessageView(seller);

    // The invoice kind on top; title and content below it, in a view that folds away.
    auto receipt = addRow(content, seller, std::nullopt, "receiptView");
    addDetailLabel(receipt, CGRectMake(kMargin, 11, 80, kLineHeight), 0, "发票信息");
    auto kind = addDetailLabel(receipt, CGRectMake(105, 11, 200, kLineHeight), 1010);
    kind->setTextAlignment(NSTextAlignmentRight);
    // Starts 44 points down, under the invoice kind line, and is 56 high; the row's bottom is tied
    // to its bottom, so the whole row is 44 + 56 = 100 points.
    auto invoice = UIView::make<UIView>(CGRectMake(0, kRowHeight, 320, 56));
    invoice->setClipsToBounds(true);
    receipt->addSubview(invoice);
    invoice->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(receipt).offset(kRowHeight);
        make.left().right().equalTo(receipt);
        make.height().equalTo(56);
    });
    addDetailLabel(invoice, CGRectMake(kMargin, 2, 290, kLineHeight), 1011);
    addDetailLabel(invoice, CGRectMake(kMargin, 28, 290, kLineHeight), 1012);
    receipt->makeConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(invoice); });
    screen.setReceiptView(receipt);

    auto products = UITableView::initWithFrame(CGRectMake(0, 0, 320, 0));
    products->setAccessibilityIdentifier("productTable");
    // As tall as its rows: the screen scrolls, the table does not.
    products->setScrollEnabled(false);
    content->addSubview(products);
    products->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(receipt, NSLayoutAttributeBottom).offset(kRowGap);
        make.left().right().equalTo(content);
        // The height constraint starts at 0 and is handed to the screen, which can set it to the
        // rows' total.
        screen.setTableViewHeight(make.height().equalTo(0).constraint());
    });
    auto self = screen.self<DeliveryOrderViewController>();
    products->setDataSource(self);
    products->setDelegate(self);
    screen.setProductTable(products);

    std::shared_ptr<UILabel> block;
    // Tag 1013; this row follows the table and comes last, so it ends the content.
    auto information = addInformationRow(content, products, 1013, "orderInfoView", block);
    screen.setOrderInfoView(information);
    endContent(content, information);

    // The bar's two panels, one over the other; a fill shows the one its order calls for.
    auto ship = UIView::make<UIView>(CGRectMake(0, 0, 320, kBarHeight));
    bar->addSubview(ship);
    ship->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(bar); });
    // A weak capture keeps the button's action from holding the screen alive; after the screen is
    // gone, a tap does nothing.
    std::weak_ptr<DeliveryOrderViewController> weakScreen = self;
    addButton(ship, "去发货", "toDeliver", CGRectMake(kMargin, 5, 290, 39),
        [weakScreen](const std::shared_ptr<UIControl>& sender) {
            if (auto detail = weakScreen.lock())
                detail->performSegueWithIdentifier("ToDeliver", sender);
        },
        screen.self<NSObject>());
    screen.setAddDeliverInfoView(ship);

    // Added after the ship panel, so it lies above that panel while both are visible.
    auto pickup = UIView::make<UIView>(CGRectMake(0, 0, 320, kBarHeight));
    bar->addSubview(pickup);
    pickup->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(bar); });
    auto code = UIView::make<UITextField>(CGRectMake(kMargin, 7, 185, 35));
    code->setPlaceholder("请输入提货码");
    code->setAccessibilityIdentifier("pickUpCodeTextFiled");
    pickup->addSubview(code);
    screen.setPickUpCodeTextFiled(code);
    // The field runs 185 wide from 15 and the button from 210 to 305, leaving 10 points between
    // them.
    addButton(pickup, "确认提货", "pickUpClick", CGRectMake(210, 7, 95, 35),
        UIViewController::action(screen, &DeliveryOrderViewController::pickUpClick), screen.self<NSObject>());
    screen.setPickUpView(pickup);

    // Drawn after the rows, as it lies at the foot of the screen.
    root->bringSubviewToFront(bar);
    // Resolves the constraints now, so the views have their frames when the builder returns.
    root->layoutIfNeeded();
}

// A row with a grey caption on the left and a value on the right.
std::shared_ptr<UILabel> addCaptionedRow(const std::shared_ptr<UIView>& content, std::shared_ptr<UIView>& above,
    const std::string& caption, const std::string& identifier)
{
    // The caption is 100 wide on the left and the value runs from 120 to 305, right-aligned; only
    // the value label is returned.
    auto row = addRow(content, above, kRowHeight, identifier);
    addDetailLabel(row, CGRectMake(kMargin, 11, 100, kLineHeight), 0, caption);
    auto value = addDetailLabel(row, CGRectMake(120, 11, 185, kLineHeight));
    value->setTextAlignment(NSTextAlignmentRight);
    // `above` moves on to this row, so the next call stacks below it.
    above = row;
    return value;
}

// A row of one-line labels, one below the other.
std::vector<std::shared_ptr<UILabel>> addLinesRow(const std::shared_ptr<UIView>& content, std::shared_ptr<UIView>& above,
    size_t lines, const std::string& identifier)
{
    // 8 points on top, 26 per line (22 plus a 4-point gap) and 4 at the foot: 2 lines give 64
    // points, 4 lines give 116.
    auto row = addRow(content, above, 8 + lines * (kLineHeight + 4) + 4, identifier);
    std::vector<std::shared_ptr<UILabel>> labels;
    for (size_t i = 0; i < lines; ++i)
        labels.push_back(addDetailLabel(row, CGRectMake(kMargin, 8 + i * (kLineHeight + 4), 290, kLineHeight)));
    above = row;
    return labels;
}

void buildQuickPayOrder(QuickPayOrderViewController& screen, const std::shared_ptr<UIView>& root)
{
    screen.setTitle("订单详情");
    root->setBackgroundColor(pageColour());
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UIView> content; // not a structured binding: lambdas capture it (clang 14)
    // No foot bar, so the scroll view runs to the bottom of the screen.
    std::tie(scroll, content) = addScroll(screen, root, nullptr);
    std::shared_ptr<UIView> above;
    screen.setStatusLable(addCaptionedRow(content, above, "订单状态", "statusView"));
    screen.setMerchantName(addCaptionedRow(content, above, "商户", "merchantView"));
    auto amounts = addLinesRow(content, above, 2, "priceView");
    screen.setOriginPrice(amounts[0]);
    screen.setDiscontPriceLable(amounts[1]);
    std::shared_ptr<UILabel> block;
    // Tag 0 here; the label itself goes to the screen.
    auto information = addInformationRow(content, above, 0, "orderInfoView", block);
    screen.setOrderStatusLable(block);
    endContent(content, information);
    root->layoutIfNeeded();
}

void buildTransCharge(TransChargeViewController& screen, const std::shared_ptr<UIView>& root)
{
    screen.setTitle("订单详情");
    root->setBackgroundColor(pageColour());

    // The frame's height is only a start; the constraint below gives the bar a height of 0.
    auto bar = UIView::make<UIView>(CGRectMake(0, 568 - TransChargeViewController::kChargeViewHeight, 320,
        TransChargeViewController::kChargeViewHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->setClipsToBounds(true);
    bar->setAccessibilityIdentifier("chargeView");
    root->addSubview(bar);
    // Offered only once a load has shown the order awaits its recharge.
    bar->setHidden(true);
    bar->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        // At height 0, the scroll view, which ends at the bar's top, reaches the foot of the
        // screen.
        make.height().equalTo(0);
    });
    addButton(bar, "确认充值", "operationOrderClick", CGRectMake(kMargin, 5, 290, 39),
        UIViewController::action(screen, &TransChargeViewController::operationOrderClick), screen.self<NSObject>());
    screen.setChargeView(bar);

    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UIView> content; // not a structured binding: lambdas capture it (clang 14)
    std::tie(scroll, content) = addScroll(screen, root, bar);
    std::shared_ptr<UIView> above;
    screen.setStatusLable(addCaptionedRow(content, above, "订单状态", "statusView"));
    screen.setMerchantName(addCaptionedRow(content, above, "商户", "merchantView"));
    auto amounts = addLinesRow(content, above, 2, "priceView");
    screen.setOriginePrice(amounts[0]);
    screen.setDiscontPrice(amounts[1]);
    // Four lines, 116 points high, handed to the screen in order below.
    auto card = addLinesRow(content, above, 4, "cardView");
    // The heading of the card lines; the information block names the kind of recharge.
    card[0]->setText("充值信息");
    screen.setTransType(card[0]);
    screen.setCardType(card[1]);
    screen.setCardNo(card[2]);
    screen.setHolderName(card[3]);
    std::shared_ptr<UILabel> block;
    auto information = addInformationRow(content, above, 0, "orderInfoView", block);
    screen.setOrderIndo(block);
    endContent(content, information);
    // Brought above the scroll view, which was added after the bar.
    root->bringSubviewToFront(bar);
    root->layoutIfNeeded();
}

} // namespace

void defineOrderDetailScenes(UIStoryboardDefinition& storyboard)
{
    // The product table's cells come from this prototype, registered under the cell's own reuse
    // identifier; "ToDeliver" is the segue the ship button performs.
    storyboard.scene<DeliveryOrderViewController>("DeliveryOrderViewController", buildDeliveryOrder)
        .cellPrototype<OrderDetailProductTableViewCell>(OrderDetailProductTableViewCell::kReuseIdentifier, layoutProductCell)
        .segue("ToDeliver", "DeliverViewController");
    // Neither scene has segues or cell prototypes.
    storyboard.scene<QuickPayOrderViewController>("QuickPayOrderViewController", buildQuickPayOrder);
    storyboard.scene<TransChargeViewController>("TransChargeViewController", buildTransCharge);
}
