/*
 * Fills the recharge-order detail screen and sends the request that processes the recharge. fill
 * reads the order and the recharge info, using default-made models when either is absent, so every
 * label still gets a value. It then sizes the action bar, writes the labels and builds the
 * information block. operationOrderClick posts the order id with an empty merchant message to
 * kRechargePath. On success it toasts and calls requestData, which loads the order again.
 */
#include "Order/TransChargeViewController.h"

#include "Order/OrderListItemModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvOrderDetailText.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "Order/QvScreenRequest.h"
#include "QvKit/QvBaseController.h"

#include "services/log/LogMacros.h"
#include "ui/ConstraintMaker.h"
#include "ui/UILabel.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kRechargeRight = "THYQSZ";

std::string transactionLine(const std::shared_ptr<QvRechargeInfo>& recharge)
{
    // A missing recharge info or type gives an empty string, and so does any type other than 1 or
    // 2.
    if (!recharge || !recharge->rechargeType())
        return {};
    const NSNumber& type = *recharge->rechargeType();
    if (type == NSNumber(1))
        return "交易类型：会员卡充值\n";
    if (type == NSNumber(2))
        return "交易类型：话费充值\n";
    return {};
}

} // namespace

void TransChargeViewController::fill(const QvOrderDetail& detail)
{
    using Text = QvOrderDetailText;
    // The detail may lack either part. A default-made model lets the accessors below be read
    // without further null checks.
    auto order = detail.order() ? detail.order() : std::make_shared<QvOrderModle>();
    auto recharge = detail.rechargeInfo() ? detail.rechargeInfo() : std::make_shared<QvRechargeInfo>();
    const std::int32_t status = QvCodeValue(order->orderStatus());

    if (auto label = statusLable())
        fillStatus(*label, detail);

    // Rights matter only for an order that still awaits its recharge.
    const bool processable = status == QvOrderStatus::AwaitingRecharge && hasAuth(kRechargeRight);
    if (auto bar = chargeView()) {
        // Collapsing the height to 0 also removes the bar's space from the layout, not just its
        // drawing. With the right and status AwaitingRecharge the bar is 49 points; in every other
        // case it is 0.
        const CGFloat height = processable ? kChargeViewHeight : 0;
        bar->updateConstraints([height](ConstraintMaker& make) { make.height().equalTo(height); });
        bar->setHidden(!processable);
    }

    if (auto label = merchantName())
        label->setText(Text::text(order->merchantName()));
    if (auto label = originePrice())
        Text::setPrefixed(*label, "充值金额：", Text::money(order->totalAmount()));
    if (auto label = discontPrice())
        Text::setPrefixed(*label, "实付金额：", Text::money(order->discountAmount()));
    if (auto label = cardType())
        Text::setPrefixed(*label, "卡类型：", Text::text(recharge->memberCardName()));
    if (auto label = cardNo())
        Text::setPrefixed(*label, "充值卡号：", Text::text(recharge->memberNo()));
    if (auto label = holderName())
        Text::setPrefixed(*label, "持卡人：", Text::text(recharge->memberName()));

    if (auto block = orderIndo()) {
        // transactionLine gets the detail's own recharge info, which may be null, not the
        // default-made one. The third entry is always empty. The completion time is added only
        // once the order has left the awaiting state.
        Text::setInformationBlock(*block, {
            transactionLine(detail.rechargeInfo()),
            Text::optionalLine("申请时间：", order->orderTime()),
            std::string {},
            status != QvOrderStatus::AwaitingRecharge ? Text::optionalLine("完成时间：", order->handleTime()) : std::string {},
            "订单编号：" + Text::orderNumber(order->orderId()),
        });
        fitHeight(*block);
    }
}

void TransChargeViewController::operationOrderClick(const std::shared_ptr<UIControl>&)
{
    auto order = itemModel() ? itemModel()->order() : nullptr;
    // Nothing is sent without an item model, an order or an order id; the operator gets a toast
    // instead.
    if (!order || !order->orderId()) {
        logVerbose("recharge without an order id");
        QvBaseController::toast(*this, "订单信息有误");
        return;
    }
    nlohmann::json body = { { "orderId", order->orderId()->toJSON() }, { "merchantMessage", "" } };
    // The screen stays held until the reply: a processing finished after the operator left still
    // toasts and loads the order once more.
    auto screen = self<TransChargeViewController>();
    // Only the success case is handled here.
    QvScreenRequest(screen, kRechargePath, body, {
        .success = [screen](const QvResponse&) {
            QvBaseController::toast(*screen, "操作成功");
            screen->requestData();
        },
    });
}
