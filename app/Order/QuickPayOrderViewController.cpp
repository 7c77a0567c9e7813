/*
 * Fills the quick-pay detail screen from one detail reply: the status through the base screen's
 * fillStatus, the store name, the two prefixed amounts, and the information block, which fitHeight
 * then resizes.
 */
#include "Order/QuickPayOrderViewController.h"

#include "Order/QvOrderDetail.h"
#include "Order/QvOrderDetailText.h"

#include "ui/UILabel.h"

void QuickPayOrderViewController::fill(const QvOrderDetail& detail)
{
    using Text = QvOrderDetailText;
    // A reply without an order is read as an empty order, so the lines below need no null test.
    auto order = detail.order() ? detail.order() : std::make_shared<QvOrderModle>();

    if (auto label = statusLable())
        fillStatus(*label, detail);
    if (auto label = merchantName())
        label->setText(detail.orderStore() ? Text::text(detail.orderStore()->storeName()) : std::string {});
    if (auto label = originPrice())
        Text::setPrefixed(*label, "折后金额：", Text::money(order->discountAmount()));
    if (auto label = discontPriceLable())
        Text::setPrefixed(*label, "原单金额：", Text::money(order->totalAmount()));
    if (auto block = orderStatusLable()) {
        // No payment time on this screen, whatever payments the reply lists.
        Text::setInformationBlock(*block, {
            Text::optionalLine("下单时间：", order->orderTime()),
            std::string {},
            "订单编号：" + Text::orderNumber(order->orderId()) + "\n",
            "下单人：" + Text::text(order->userFullName()) + "\t" + Text::text(order->userPhoneNo()),
        });
        // The height follows the block's text, so it is fitted only after setInformationBlock has
        // set it.
        fitHeight(*block);
    }
}
