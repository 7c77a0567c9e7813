#include "Order/OrderListTableViewCell.h"

#include "Order/OrderListItemModel.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "QvKit/UILabel+mutableString.h"

#include "ui/UILabel.h"
#include "ui/UTF16.h"

#include <cstdio>

namespace {

constexpr std::int32_t kSelfPickUp = 2;

const UIColor kPrefixColor = UIColor::rgb(149, 149, 149);
const UIColor kValueColor = UIColor::rgb(56, 56, 56);
const UIFont kLabelFont = UIFont::systemFontOfSize(14);

std::string textOf(const std::optional<std::string>& text) { return text.value_or(std::string {}); }

std::string amountText(const std::optional<NSNumber>& amount)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", QvAmountValue(amount));
    return text;
}

// A grey prefix and a dark value, both in the system font of size 14.
void setPrefixed(const std::shared_ptr<UILabel>& label, const char* prefix, const std::string& value)
{
    if (!label)
        return;
    UILabelMutableString::setLableString(*label, prefix + value, kPrefixColor, static_cast<int>(utf16Length(prefix)),
        kLabelFont, kValueColor, kLabelFont);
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
    const std::int32_t status = QvCodeValue(order ? order->orderStatus() : std::nullopt);

    setPlain(titleLable(), textOf(order ? order->orderTitle() : std::nullopt));
    if (auto label = statusLable()) {
        label->setText(QvOrderStatus::statusString(status));
        label->setTextColor(QvOrderStatus::statusColor(status));
    }
    setPrefixed(userName(), kUserNamePrefix, textOf(order ? order->userFullName() : std::nullopt));
    setPlain(phoneNo(), textOf(order ? order->userPhoneNo() : std::nullopt));
    setPlain(timeLable(), textOf(order ? order->orderTime() : std::nullopt));
    setPlain(priceLable(), amountText(order ? order->discountAmount() : std::nullopt));
    if (auto label = originPrice())
        UILabelMutableString::setTailStrikeString(*label, amountText(order ? order->totalAmount() : std::nullopt), kValueColor, kLabelFont);

    if (status == QvOrderStatus::AwaitingReceipt && QvCodeValue(order ? order->postType() : std::nullopt) == kSelfPickUp) {
        setPrefixed(pickNOLable(), kPickUpCodePrefix, textOf(orderPost ? orderPost->starPickUpCode() : std::nullopt));
        // A time shorter than a date shows what there is.
        setPrefixed(prePickUpTime(), kPickUpTimePrefix,
            utf16Prefix(textOf(orderPost ? orderPost->pickUpTime() : std::nullopt), kPickUpDateLength));
    }
}

void OrderListTableViewCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    setPlain(pickNOLable(), {});
    setPlain(prePickUpTime(), {});
}
