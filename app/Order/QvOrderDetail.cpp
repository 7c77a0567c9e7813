/*
 * Declares the detail reply's fourteen properties, each with its transformer, and the path under
 * "body" that each is read from. Eleven properties are single objects and use a dictionary
 * transformer for their model class. The three lists (operations, payments and products) use array
 * transformers that make one model per element.
 */
#include "Order/QvOrderDetail.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderDetail)

void QvOrderDetail::declareProperties(ModelPropertyList& properties)
{
    properties.add("order", &QvOrderDetail::m_order, orderJSONTransformer);
    properties.add("merchant", &QvOrderDetail::m_merchant, merchantJSONTransformer);
    properties.add("orderStore", &QvOrderDetail::m_orderStore, orderStoreJSONTransformer);
    properties.add("agreement", &QvOrderDetail::m_agreement, agreementJSONTransformer);
    properties.add("orderDiscount", &QvOrderDetail::m_orderDiscount, orderDiscountJSONTransformer);
    // The property keeps the spelling oederOperateList; the key-path table maps it to
    // "body.orderOperates", so both entries must use the same property name.
    properties.add("oederOperateList", &QvOrderDetail::m_oederOperateList, oederOperateListJSONTransformer);
    // paymentList is read from "body.payments", not from a key of its own name.
    properties.add("paymentList", &QvOrderDetail::m_paymentList, paymentListJSONTransformer);
    properties.add("orderPost", &QvOrderDetail::m_orderPost, orderPostJSONTransformer);
    properties.add("pickUp", &QvOrderDetail::m_pickUp, pickUpJSONTransformer);
    properties.add("orderProducts", &QvOrderDetail::m_orderProducts, orderProductsJSONTransformer);
    properties.add("orderIntegral", &QvOrderDetail::m_orderIntegral, orderIntegralJSONTransformer);
    properties.add("payInfo", &QvOrderDetail::m_payInfo, payInfoJSONTransformer);
    properties.add("ordersExt", &QvOrderDetail::m_ordersExt, ordersExtJSONTransformer);
    properties.add("rechargeInfo", &QvOrderDetail::m_rechargeInfo, rechargeInfoJSONTransformer);
}

std::optional<KeyPaths> QvOrderDetail::JSONKeyPathsByPropertyKey()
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

// The order object becomes a QvOrderModle; the detail screens and the list cell read it through
// order().
ValueTransformerPtr QvOrderDetail::orderJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderModle::modelClass());
}

ValueTransformerPtr QvOrderDetail::merchantJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvMerchantModle::modelClass());
}

ValueTransformerPtr QvOrderDetail::orderStoreJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderStoreModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::agreementJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvAgreementModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::orderDiscountJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderDiscountModel::modelClass());
}

// Each element of "body.orderOperates" becomes a QvOrderOperateItem.
ValueTransformerPtr QvOrderDetail::oederOperateListJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(QvOrderOperateItem::modelClass());
}

ValueTransformerPtr QvOrderDetail::paymentListJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(QvPaymentItem::modelClass());
}

ValueTransformerPtr QvOrderDetail::orderPostJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderPostModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::pickUpJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvPickUpModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::orderProductsJSONTransformer()
{
    // Each element of "body.orderProducts" becomes a QvProductItem.
    return JsonAdapter::arrayTransformerWithModelClass(QvProductItem::modelClass());
}

ValueTransformerPtr QvOrderDetail::orderIntegralJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderIntegralModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::payInfoJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvPayInfoModel::modelClass());
}

ValueTransformerPtr QvOrderDetail::ordersExtJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrdersExt::modelClass());
}

ValueTransformerPtr QvOrderDetail::rechargeInfoJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvRechargeInfo::modelClass());
}
