/*
 * Declares one order product as a mapped model of ten optional properties, six NSNumber values and
 * four strings, registered and keyed in QvProductItem.cpp.
 */
#pragma once
// One product of an order, as the express and pickup detail screen lists it.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvProductItem : public QvModelPkgBase {
    MAPPED_MODEL(QvProductItem, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // The numbers stay NSNumber until read; QvCodeValue and QvAmountValue read an absent one as 0,
    // so after conversion a missing price looks the same as a price of zero.
    QV_PROPERTY(std::optional<NSNumber>, productId, setProductId)
    QV_PROPERTY(std::optional<NSNumber>, productType, setProductType)
    QV_PROPERTY(std::optional<std::string>, productName, setProductName)
    QV_PROPERTY(std::optional<std::string>, httpImageUrl, setHttpImageUrl)
    QV_PROPERTY(std::optional<NSNumber>, price, setPrice)
    QV_PROPERTY(std::optional<NSNumber>, discountPrice, setDiscountPrice)
    QV_PROPERTY(std::optional<NSNumber>, integralGivingRule, setIntegralGivingRule)
    QV_PROPERTY(std::optional<std::string>, integralGivingRuleDetail, setIntegralGivingRuleDetail)
    QV_PROPERTY(std::optional<NSNumber>, amount, setAmount)
    QV_PROPERTY(std::optional<std::string>, introduction, setIntroduction)
};
