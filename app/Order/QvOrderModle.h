#pragma once
// The order record: a row's `order`, the detail reply's `order`, and the order that push
// routing builds from a notification. Numbers stay as the server sent them until a reader
// converts them (QvOrderValues.h): codes to 32 bits, amounts to double, `orderId` to 64 bits.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvOrderModle : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderModle, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, orderId, setOrderId)
    QV_PROPERTY(std::optional<NSNumber>, merchantId, setMerchantId)
    QV_PROPERTY(std::optional<std::string>, merchantName, setMerchantName)
    QV_PROPERTY(std::optional<NSNumber>, orderStatus, setOrderStatus)
    QV_PROPERTY(std::optional<NSNumber>, orderType, setOrderType)
    QV_PROPERTY(std::optional<NSNumber>, intergralStatus, setIntergralStatus)
    QV_PROPERTY(std::optional<NSNumber>, bargainStatus, setBargainStatus)
    QV_PROPERTY(std::optional<NSNumber>, bargain, setBargain)
    QV_PROPERTY(std::optional<std::string>, orderTitle, setOrderTitle)
    QV_PROPERTY(std::optional<std::string>, orderTime, setOrderTime)
    QV_PROPERTY(std::optional<NSNumber>, totalAmount, setTotalAmount)
    QV_PROPERTY(std::optional<NSNumber>, discountAmount, setDiscountAmount)
    QV_PROPERTY(std::optional<NSNumber>, postType, setPostType)
    QV_PROPERTY(std::optional<std::string>, message, setMessage)
    QV_PROPERTY(std::optional<std::string>, merchantMessage, setMerchantMessage)
    QV_PROPERTY(std::optional<NSNumber>, receivStatus, setReceivStatus)
    QV_PROPERTY(std::optional<std::string>, handleTime, setHandleTime)
    QV_PROPERTY(std::optional<std::string>, deliverDate, setDeliverDate)
    QV_PROPERTY(std::optional<NSNumber>, postMoney, setPostMoney)
    QV_PROPERTY(std::optional<NSNumber>, receipt, setReceipt)
    QV_PROPERTY(std::optional<std::string>, userFullName, setUserFullName)
    QV_PROPERTY(std::optional<std::string>, userPhoneNo, setUserPhoneNo)
};
