/*
 * Holds the detail reply as one model per JSON object and one vector per JSON array. The object
 * properties are shared pointers and the lists optional vectors, so readers test them before use,
 * as QuickPayOrderViewController does with order. Each property has a static transformer that
 * turns its JSON into those models; the .cpp binds them in declareProperties.
 */
#pragma once
// The reply of the order detail request: the order and everything the merchant service sends
// about it. The screens read the order, its delivery record, pickup point, products, payments,
// store and recharge data; the rest is mapped and left. The operation log comes from
// "body.orderOperates" and the payments from "body.payments".

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"
#include "Order/QvAgreementModel.h"
#include "Order/QvMerchantModle.h"
#include "Order/QvOrderDiscountModel.h"
#include "Order/QvOrderIntegralModel.h"
#include "Order/QvOrderModle.h"
#include "Order/QvOrderOperateItem.h"
#include "Order/QvOrderPostModel.h"
#include "Order/QvOrderStoreModel.h"
#include "Order/QvOrdersExt.h"
#include "Order/QvPayInfoModel.h"
#include "Order/QvPaymentItem.h"
#include "Order/QvPickUpModel.h"
#include "Order/QvProductItem.h"
#include "Order/QvRechargeInfo.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>
#include <vector>

class QvOrderDetail : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderDetail, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr orderJSONTransformer();
    static ValueTransformerPtr merchantJSONTransformer();
    static ValueTransformerPtr orderStoreJSONTransformer();
    static ValueTransformerPtr agreementJSONTransformer();
    static ValueTransformerPtr orderDiscountJSONTransformer();
    static ValueTransformerPtr oederOperateListJSONTransformer();
    static ValueTransformerPtr paymentListJSONTransformer();
    static ValueTransformerPtr orderPostJSONTransformer();
    static ValueTransformerPtr pickUpJSONTransformer();
    static ValueTransformerPtr orderProductsJSONTransformer();
    static ValueTransformerPtr orderIntegralJSONTransformer();
    static ValueTransformerPtr payInfoJSONTransformer();
    static ValueTransformerPtr ordersExtJSONTransformer();
    static ValueTransformerPtr rechargeInfoJSONTransformer();

    // A null order is possible here; QuickPayOrderViewController substitutes an empty order in
    // that case.
    QV_PROPERTY(std::shared_ptr<QvOrderModle>, order, setOrder)
    QV_PROPERTY(std::shared_ptr<QvMerchantModle>, merchant, setMerchant)
    QV_PROPERTY(std::shared_ptr<QvOrderStoreModel>, orderStore, setOrderStore)
    QV_PROPERTY(std::shared_ptr<QvAgreementModel>, agreement, setAgreement)
    QV_PROPERTY(std::shared_ptr<QvOrderDiscountModel>, orderDiscount, setOrderDiscount)
    QV_PROPERTY(std::optional<std::vector<std::shared_ptr<QvOrderOperateItem>>>, oederOperateList, setOederOperateList)
    QV_PROPERTY(std::optional<std::vector<std::shared_ptr<QvPaymentItem>>>, paymentList, setPaymentList)
    QV_PROPERTY(std::shared_ptr<QvOrderPostModel>, orderPost, setOrderPost)
    QV_PROPERTY(std::shared_ptr<QvPickUpModel>, pickUp, setPickUp)
    QV_PROPERTY(std::optional<std::vector<std::shared_ptr<QvProductItem>>>, orderProducts, setOrderProducts)
    QV_PROPERTY(std::shared_ptr<QvOrderIntegralModel>, orderIntegral, setOrderIntegral)
    QV_PROPERTY(std::shared_ptr<QvPayInfoModel>, payInfo, setPayInfo)
    QV_PROPERTY(std::shared_ptr<QvOrdersExt>, ordersExt, setOrdersExt)
    QV_PROPERTY(std::shared_ptr<QvRechargeInfo>, rechargeInfo, setRechargeInfo)
};
