/*
 * Fills the detail screen of an express or pickup order and drives the action bar at its bottom.
 * fill overrides the base detail controller. It sets each tagged label and collapses rows whose
 * data is absent. It sizes the product table from the product count and hands the bar to
 * fillExpress or fillPickup, which choose a panel through offerAction. Keyboard observers are
 * added as the screen appears and removed as it disappears; while they are on, moveBarBottom keeps
 * the bar above the keyboard. pickUpClick posts the typed code with the order id from itemModel,
 * and prepareForSegue passes that itemModel to the destination.
 */
#include "Order/DeliveryOrderViewController.h"

#include "Order/OrderDetailProductTableViewCell.h"
#include "Order/OrderListItemModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvOrderDetailText.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "Order/QvScreenRequest.h"
#include "QvKit/QvBaseController.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "services/log/LogMacros.h"
#include "ui/ConstraintMaker.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UILabel.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UITapGestureRecognizer.h"
#include "ui/UITextField.h"

#include <nlohmann/json.hpp>

namespace {

using Text = QvOrderDetailText;

// The two kinds this screen offers an action for, and the status and right each action needs.
constexpr std::int32_t kOrderTypePost = 1;
constexpr std::int32_t kPostTypeExpress = 1;
constexpr std::int32_t kPostTypePickup = 2;
constexpr const char* kShipRight = "THYQSZ";
constexpr const char* kPickupRight = "DDCL";
// The express receiver's line is the one line in a larger font.
constexpr CGFloat kReceiverFontSize = 16;
// The date part of a time the service sends as "yyyy-MM-dd HH:mm:ss".
constexpr std::size_t kDateLength = 10;
// The gap above the postage line while it shows.
constexpr CGFloat kPostageGap = 4;

} // namespace

void DeliveryOrderViewController::viewDidLoad()
{
    QvOrderDetailViewController::viewDidLoad();
    // Starts with no products, so the table reports zero rows until fill copies the detail's list.
    m_productArray.clear();
    auto tap = UITapGestureRecognizer::make(action(*this, &DeliveryOrderViewController::tapClick), self<NSObject>());
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    view()->addGestureRecognizer(tap);
    view()->setUserInteractionEnabled(true);
    // The bar starts hidden, before any detail has been filled in.
    if (auto bar = buttomView())
        bar->setHidden(true);
}

void DeliveryOrderViewController::viewWillAppear(bool animated)
{
    auto screen = self<DeliveryOrderViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Showing uses the did-show notification but hiding uses will-hide, so the bar starts moving
    // down as soon as the keyboard begins to leave.
    center.addObserver(screen, &DeliveryOrderViewController::keyboardDidShow, UIKeyboardDidShowNotification, nullptr);
    center.addObserver(screen, &DeliveryOrderViewController::keyboardDidHide, UIKeyboardWillHideNotification, nullptr);
    QvOrderDetailViewController::viewWillAppear(animated);
}

void DeliveryOrderViewController::viewWillDisappear(bool animated)
{
    QvOrderDetailViewController::viewWillDisappear(animated);
    auto& center = NSNotificationCenter::defaultCenter();
    // Removes the two observations viewWillAppear adds, so a screen that is off-screen no longer
    // moves its bar.
    center.removeObserver(this, UIKeyboardDidShowNotification, nullptr);
    center.removeObserver(this, UIKeyboardWillHideNotification, nullptr);
}

void DeliveryOrderViewController::prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any&)
{
    // Every destination gets the same itemModel under the key "itemModel", which is the key
    // DeliverViewController::setValueForKey accepts.
    if (auto destination = segue->destinationViewController())
        destination->setValueForKey("itemModel", itemModel());
}

void DeliveryOrderViewController::fill(const QvOrderDetail& detail)
{
    // A missing order or post record is replaced by an empty model, so the getters below can be
    // read without null checks and the rows fall to their empty cases.
    auto order = detail.order() ? detail.order() : std::make_shared<QvOrderModle>();
    auto post = detail.orderPost() ? detail.orderPost() : std::make_shared<QvOrderPostModel>();
    const std::int32_t orderType = QvCodeValue(order->orderType());
    const std::int32_t postType = QvCodeValue(order->postType());
    const bool isPickup = orderType == kOrderTypePost && postType == kPostTypePickup;

    if (auto label = getSubview(statusView(), 1000))
        fillStatus(*label, detail);

    // Order type 1 with post type 1 fills the express rows, and with post type 2 the pickup rows.
    // Any other pair fills neither, so the receiver rows and the bar are left untouched.
    if (orderType == kOrderTypePost && postType == kPostTypeExpress)
        fillExpress(detail);
    else if (isPickup)
        fillPickup(detail);

    if (auto row = deleverInfoView()) {
        // The logistics row shows only when a company name is present, as "waybill(company)".
        const bool shipped = Text::isPresent(post->expressName());
        if (shipped) {
            if (auto label = getSubview(row, 1004))
                Text::setPrefixed(*label, "物流信息：", Text::text(post->expressOrderNo()) + "(" + Text::text(post->expressName()) + ")");
        }
        setCollapsed(*row, !shipped);
    }

    auto amounts = priceInfoView();
    if (auto label = getSubview(amounts, 1005))
        Text::setPrefixed(*label, "原单金额：", Text::money(order->totalAmount()));
    auto discounted = getSubview(amounts, 1006);
    if (discounted)
        Text::setPrefixed(*discounted, "折后金额：", Text::money(order->discountAmount()));
    // For a pickup order the postage label gets no text and is collapsed with a zero gap, so it
    // adds no space. An express order shows it 4 points below the discounted amount.
    if (auto postage = getSubview(amounts, 1007)) {
        if (!isPickup)
            Text::setPrefixed(*postage, "快递邮费：", Text::money(order->postMoney()));
        // Collapsed under the discounted amount with no gap; back in its place when it shows.
        if (discounted) {
            const CGFloat gap = isPickup ? 0 : kPostageGap;
            postage->updateConstraints([&](ConstraintMaker& make) { make.top().equalTo(discounted, NSLayoutAttributeBottom).offset(gap); });
        }
        setCollapsed(*postage, isPickup);
    }

    struct Message {
        std::shared_ptr<UIView> row;
        long tag;
        const char* prefix;
        // The reference points into the order, which the local shared_ptr keeps alive for the
        // whole loop.
        const std::optional<std::string>& text;
    };
    const Message messages[] = {
        { buyerMessageView(), 1008, "买家留言：", order->message() },
        { salerMessageView(), 1009, "卖家留言：", order->merchantMessage() },
    };
    // A row that is missing is skipped. A present message fills the row's label with its prefix;
    // an absent one collapses the row.
    for (const auto& message : messages) {
        if (!message.row)
            continue;
        const bool present = Text::isPresent(message.text);
        if (present) {
            if (auto label = getSubview(message.row, message.tag))
                Text::setPrefixed(*label, message.prefix, *message.text);
        }
        setCollapsed(*message.row, !present);
    }

    auto receipt = receiptView();
    // Only receipt code 2 fills the title and content. Any other value shows "无" in the type label
    // and collapses the rows.
    const bool wantsInvoice = QvCodeValue(order->receipt()) == 2;
    if (auto type = getSubview(receipt, 1010))
        type->setText(wantsInvoice ? Text::text(post->receiptType()) : std::string("无"));
    if (auto title = getSubview(receipt, 1011)) {
        if (wantsInvoice) {
            Text::setPrefixed(*title, "发票抬头：", Text::text(post->receiptTitle()));
            if (auto content = getSubview(receipt, 1012))
                Text::setPrefixed(*content, "发票内容：", Text::text(post->receiptContent()));
        }
        // Collapses the title label's superview rather than the receipt container.
        if (auto rows = title->superview())
            setCollapsed(*rows, !wantsInvoice);
    }

    const auto& products = detail.orderProducts();
    auto height = tableViewHeight();
    // For example, 3 products give a table height of 3 × 100 + 30 = 330. An absent or empty list
    // sets the height to 0, which hides the table.
    if (products && !products->empty()) {
        m_productArray = *products;
        if (auto table = productTable())
            table->reloadData();
        if (height)
            height->setConstant(static_cast<CGFloat>(m_productArray.size()) * kProductRowHeight + kProductHeaderHeight);
    } else if (height) {
        height->setConstant(0);
    }

    if (auto block = getSubview(orderInfoView(), 1013)) {
        std::optional<std::string> paymentTime;
        // The last payment in the list supplies the payment time. A null last entry leaves that
        // time absent.
        if (const auto& payments = detail.paymentList(); payments && !payments->empty() && payments->back())
            paymentTime = payments->back()->paymentTime();
        // The receipt-confirmation time is shown only when a handle time is present, the receive
        // status is 2 or more, and the order is not a pickup.
        const bool received = Text::isPresent(post->handleTime()) && QvCodeValue(order->receivStatus()) >= 2 && !isPickup;
        Text::setInformationBlock(*block, {
            Text::optionalLine("下单时间：", order->orderTime()),
            Text::optionalLine("付款时间：", paymentTime),
            Text::optionalLine("发货时间：", order->deliverDate()),
            received ? Text::optionalLine("确认收货时间：", post->handleTime()) : std::string {},
            "订单编号：" + Text::orderNumber(order->orderId()) + "\n",
            "下单人：" + Text::text(order->userFullName()) + "\t" + Text::text(order->userPhoneNo()),
        });
        // Runs after the text is set, so the block's height follows the number of lines.
        fitHeight(*block);
    }
}

void DeliveryOrderViewController::fillExpress(const QvOrderDetail& detail)
{
    auto order = detail.order();
    auto post = detail.orderPost() ? detail.orderPost() : std::make_shared<QvOrderPostModel>();
    setTitle("订单详情");
    // The ship panel is offered only when the order awaits shipment and the operator holds the
    // right. Otherwise offerAction receives null and collapses the bar.
    const bool offered = QvCodeValue(order->orderStatus()) == QvOrderStatus::AwaitingShipment && hasAuth(kShipRight);
    offerAction(offered ? addDeliverInfoView() : nullptr);

    auto rows = receiverInfoView();
    if (auto label = getSubview(rows, 1001))
        Text::setPrefixed(*label, "收货人：", Text::text(post->fullName()), kReceiverFontSize);
    if (auto label = getSubview(rows, 1002)) {
        label->setText(Text::text(post->phoneNo()));
        // fillPickup hides this same label, so it is shown again here.
        label->setHidden(false);
    }
    if (auto label = getSubview(rows, 1003))
        label->setText(Text::text(post->regionFullName()) + " " + Text::text(post->address()) + " " + Text::text(post->postcode()));
}

void DeliveryOrderViewController::fillPickup(const QvOrderDetail& detail)
{
    auto order = detail.order();
    auto post = detail.orderPost() ? detail.orderPost() : std::make_shared<QvOrderPostModel>();
    setTitle("订单详情");
    const std::int32_t status = QvCodeValue(order->orderStatus());
    offerAction(status == QvOrderStatus::AwaitingReceipt && hasAuth(kPickupRight) ? pickUpView() : nullptr);

    auto rows = receiverInfoView();
    if (auto label = getSubview(rows, 1001)) {
        // While the order awaits pickup or its receive status is 1, the label shows the expected
        // pickup time. Otherwise it shows the handle time. Both are cut to their first 10
        // characters.
        if (status == QvOrderStatus::AwaitingReceipt || QvCodeValue(order->receivStatus()) == 1)
            Text::setPrefixed(*label, "预计提货时间：", Text::leading(post->pickUpTime(), kDateLength));
        else
            Text::setPrefixed(*label, "提货时间：", Text::leading(post->handleTime(), kDateLength));
    }
    if (auto label = getSubview(rows, 1002))
        label->setHidden(true);
    if (auto label = getSubview(rows, 1003))
        Text::setPrefixed(*label, "自提点：", detail.pickUp() ? Text::text(detail.pickUp()->name()) : std::string {});
}

void DeliveryOrderViewController::offerAction(const std::shared_ptr<UIView>& panel)
{
    auto bar = buttomView();
    if (!bar)
        return;
    if (!panel) {
        setCollapsed(*bar, true);
        return;
    }
    setCollapsed(*bar, false);
    // Panels are compared by pointer, so only the panel passed in stays visible. A panel that is
    // neither of these two leaves both hidden.
    for (auto& candidate : { addDeliverInfoView(), pickUpView() }) {
        if (candidate)
            candidate->setHidden(candidate != panel);
    }
}

std::shared_ptr<UILabel> DeliveryOrderViewController::getSubview(const std::shared_ptr<UIView>& container, long tag)
{
    // A null container, a missing tag or a view that is not a label all give null, and callers
    // skip the step.
    return container ? std::dynamic_pointer_cast<UILabel>(container->viewWithTag(tag)) : nullptr;
}

void DeliveryOrderViewController::tapClick(const std::shared_ptr<UIGestureRecognizer>&)
{
    // Only the pickup code field takes the keyboard on this screen.
    auto field = pickUpCodeTextFiled();
    if (field && field->isFirstResponder())
        field->resignFirstResponder();
}

void DeliveryOrderViewController::keyboardDidShow(const NSNotification& notification)
{
    // For example, a keyboard 260 high sets the bar's bottom to −260 from its container's bottom.
    moveBarBottom(-notification.userInfoValue<CGRect>(UIKeyboardFrameEndUserInfoKey).size.height);
}

void DeliveryOrderViewController::keyboardDidHide(const NSNotification&) { moveBarBottom(0); }

void DeliveryOrderViewController::moveBarBottom(CGFloat offset)
{
    // The weak capture makes an animation that runs after the screen is gone do nothing.
    std::weak_ptr<DeliveryOrderViewController> weakScreen = weakSelf<DeliveryOrderViewController>();
    UIView::animateWithDuration(kKeyboardAnimationDuration, [weakScreen, offset] {
        auto screen = weakScreen.lock();
        auto bar = screen ? screen->buttomView() : nullptr;
        auto container = bar ? bar->superview() : nullptr;
        if (!container)
            return;
        // The constraint is changed inside the animation block and layout is forced there, so the
        // move itself animates over 0.5 s.
        bar->updateConstraints([&](ConstraintMaker& make) { make.bottom().equalTo(container).offset(offset); });
        screen->view()->layoutIfNeeded();
    });
}

void DeliveryOrderViewController::pickUpClick(const std::shared_ptr<UIControl>&)
{
    auto field = pickUpCodeTextFiled();
    if (!field)
        return;
    // The keyboard is put away before the checks, so the bar drops even when nothing is sent. An
    // empty code returns silently.
    field->resignFirstResponder();
    const std::string code = field->text();
    if (code.empty())
        return;
    auto order = itemModel() ? itemModel()->order() : nullptr;
    if (!order || !order->orderId()) {
        logVerbose("pickup without an order id");
        QvBaseController::toast(*this, "订单信息有误");
        return;
    }
    // The code goes as typed: the service alone judges it.
    nlohmann::json body = { { "orderId", order->orderId()->toJSON() }, { "pickUpCode", code } };
    // The success handler holds the screen, so the toast still has a screen to show on when the
    // reply arrives.
    auto screen = self<DeliveryOrderViewController>();
    QvScreenRequest(screen, kPickupPath, body, {
        .success = [screen](const QvResponse&) { QvBaseController::toast(*screen, "提货成功"); },
    });
}

long DeliveryOrderViewController::numberOfRowsInSection(UITableView&, long)
{
    // One section; its row count is the product count whatever section is asked.
    return static_cast<long>(m_productArray.size());
}

std::shared_ptr<UITableViewCell> DeliveryOrderViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(OrderDetailProductTableViewCell::kReuseIdentifier);
    auto productCell = std::dynamic_pointer_cast<OrderDetailProductTableViewCell>(cell);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A cell of another class, a row out of range or a null product is returned without being
    // configured.
    if (productCell && row < m_productArray.size() && m_productArray[row])
        productCell->configCell(*m_productArray[row]);
    return cell;
}

std::shared_ptr<UIView> DeliveryOrderViewController::viewForHeaderInSection(UITableView& tableView, long)
{
    // A grey line above and below a white band that names the section.
    auto header = UIView::make<UIView>(CGRectMake(0, 0, tableView.frame().size.width, kProductHeaderHeight));
    header->setBackgroundColor(UIColor::rgb(226, 226, 226));
    auto band = UIView::make<UIView>();
    band->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(band);
    auto title = UIView::make<UILabel>(CGRectMake(0, 0, 120, 21));
    title->setText("商品信息");
    band->addSubview(title);
    // The 1-point insets let the grey background show above and below the band. A 30-high header
    // leaves a 28-high white band.
    band->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(header).insets({ 1, 0, 1, 0 }); });
    title->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(band);
        make.left().equalTo(band).offset(10);
    });
    // Lays out now so the header is returned with its band and title already placed.
    header->layoutIfNeeded();
    return header;
}
