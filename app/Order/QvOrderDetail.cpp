#include "Order/QvOrderDetail.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvOrderDetail)

void QvOrderDetail::declareProperties(MTLPropertyList& properties)
{
    properties.add("order", &QvOrderDetail::m_order, orderJSONTransformer);
    properties.add("merchant", &QvOrderDetail::m_merchant, merchantJSONTransformer);
    properties.add("orderStore", &QvOrderDetail::m_orderStore, orderStoreJSONTransformer);
    properties.add("agreement", &QvOrderDetail::m_agreement, agreementJSONTransformer);
    properties.add("orderDiscount", &QvOrderDetail::m_orderDiscount, orderDiscountJSONTransformer);
    properties.add("oederOperateList", &QvOrderDetail::m_oederOperateList, oederOperateListJSONTransformer);
    properties.add("paymentList", &QvOrderDetail::m_paymentList, paymentListJSONTransformer);
    properties.add("orderPost", &QvOrderDetail::m_orderPost, orderPostJSONTransformer);
    properties.add("pickUp", &QvOrderDetail::m_pickUp, pickUpJSONTransformer);
    properties.add("orderProducts", &QvOrderDetail::m_orderProducts, orderProductsJSONTransformer);
    properties.add("orderIntegral", &QvOrderDetail::m_orderIntegral, orderIntegralJSONTransformer);
    properties.add("payInfo", &QvOrderDetail::m_payInfo, payInfoJSONTransformer);
    properties.add("ordersExt", &QvOrderDetail::m_ordersExt, ordersExtJSONTransformer);
    properties.add("rechargeInfo", &QvOrderDetail::m_rechargeInfo, rechargeInfoJSONTransformer);
}

std::optional<MTLKeyPaths> QvOrderDetail::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "order", "body.order" },
        { "merchant", "body.merchant" },
        { "orderStore", "body.orderStore" },
        { "agreement", "body.agreement" },
        { "orderDiscount", "body.orderDiscount" },
        { "oederOperateList", "body.orderOperates" },
        { "paymentList", "body.payments" },
        { "orderPost", "body.orderPost" },
        { "pickUp", "body.pickUp" },
        { "orderProducts", "body.orderProducts" },
        { "orderIntegral", "body.orderIntegral" },
        { "payInfo", "body.payInfo" },
        { "ordersExt", "body.ordersExt" },
        { "rechargeInfo", "body.rechargeInfo" },
    });
}

MTLValueTransformerPtr QvOrderDetail::orderJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderModle::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::merchantJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvMerchantModle::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::orderStoreJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderStoreModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::agreementJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvAgreementModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::orderDiscountJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderDiscountModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::oederOperateListJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvOrderOperateItem::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::paymentListJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvPaymentItem::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::orderPostJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderPostModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::pickUpJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvPickUpModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::orderProductsJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvProductItem::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::orderIntegralJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderIntegralModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::payInfoJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvPayInfoModel::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::ordersExtJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrdersExt::modelClass());
}

MTLValueTransformerPtr QvOrderDetail::rechargeInfoJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvRechargeInfo::modelClass());
}
