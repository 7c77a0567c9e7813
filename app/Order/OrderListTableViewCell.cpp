/*
 * Fills one order-list row from an OrderListItemModel. Each outlet that is still connected gets
 * text built by QvOrderDetailText from the order or its delivery record, and the status label gets
 * the status's text and colour. The pickup labels are written by configCell only for a self-pickup
 * order awaiting receipt, so prepareForReuse blanks them first.
 */
#include "Order/OrderListTableViewCell.h"

#include "Order/OrderListItemModel.h"
#include "Order/QvOrderDetailText.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "QvKit/UILabel+mutableString.h"

#include "ui/UILabel.h"
#include "ui/UTF16.h"

namespace {

// The postType code that marks a self-pickup order, compared in configCell.
constexpr std::int32_t kSelfPickUp = 2;

// A grey prefix and a dark value in the order screens' font, as on the detail screens.
void setPrefixed(const std::shared_ptr<UILabel>& label, const char* prefix, const std::string& value)
{
    // The outlets are weak, and the ordinary row's prototype connects no pickup labels, so a null
    // label is skipped rather than dereferenced.
    if (label)
        QvOrderDetailText::setPrefixed(*label, prefix, value);
}

void setPlain(const std::shared_ptr<UILabel>& label, const std::string& text)
{
    if (label)
        label->setText(text);
}

} // namespace

void OrderListTableViewCell::configCell(const OrderListItemModel& item)
{
    const auto& order = item.order();
    const auto& orderPost = item.orderPost();
    // An order absent from the row is passed on as nullopt rather than skipping the label, so
    // every label below is overwritten on each call, even for a row without an order.
    const std::int32_t status = QvCodeValue(order ? order->orderStatus() : std::nullopt);

    setPlain(titleLable(), QvOrderDetailText::text(order ? order->orderTitle() : std::nullopt));
    if (auto label = statusLable()) {
        label->setText(QvOrderStatus::statusString(status));
        label->setTextColor(QvOrderStatus::statusColor(status));
    }
    setPrefixed(userName(), kUserNamePrefix, QvOrderDetailText::text(order ? order->userFullName() : std::nullopt));
    setPlain(phoneNo(), QvOrderDetailText::text(order ? order->userPhoneNo() : std::nullopt));
    setPlain(timeLable(), QvOrderDetailText::text(order ? order->orderTime() : std::nullopt));
    setPlain(priceLable(), QvOrderDetailText::money(order ? order->discountAmount() : std::nullopt));
    // The total amount goes to UILabelMutableString with the detail screens' value colour and the
    // order font size.
    if (auto label = originPrice())
        UILabelMutableString::setTailStrikeString(*label, QvOrderDetailText::money(order ? order->totalAmount() : std::nullopt),
            QvOrderDetailText::valueColor(), UIFont::systemFontOfSize(QvOrderDetailText::kFontSize));

    // Both tests must hold: status AwaitingReceipt and postType 2. Any other row leaves the pickup
    // labels as prepareForReuse left them.
    if (status == QvOrderStatus::AwaitingReceipt && QvCodeValue(order ? order->postType() : std::nullopt) == kSelfPickUp) {
        setPrefixed(pickNOLable(), kPickUpCodePrefix, QvOrderDetailText::text(orderPost ? orderPost->starPickUpCode() : std::nullopt));
        // A time shorter than a date shows what there is.
        setPrefixed(prePickUpTime(), kPickUpTimePrefix,
            utf16Prefix(QvOrderDetailText::text(orderPost ? orderPost->pickUpTime() : std::nullopt), kPickUpDateLength));
    }
}

void OrderListTableViewCell::prepareForReuse()
{
    // The base class's reset runs first, then both pickup labels are set to empty text.
    UITableViewCell::prepareForReuse();
    setPlain(pickNOLable(), {});
    setPlain(prePickUpTime(), {});
}
