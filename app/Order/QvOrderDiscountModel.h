#pragma once
// The member discount applied to an order. Mapped, read by no screen; the recharge screen's card
// type comes from QvRechargeInfo.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvOrderDiscountModel : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderDiscountModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, discountType, setDiscountType)
    QV_PROPERTY(std::optional<std::string>, cardNo, setCardNo)
    QV_PROPERTY(std::optional<NSNumber>, memberCardId, setMemberCardId)
    QV_PROPERTY(std::optional<std::string>, memberCardName, setMemberCardName)
    QV_PROPERTY(std::optional<NSNumber>, memberId, setMemberId)
    QV_PROPERTY(std::optional<NSNumber>, discount, setDiscount)
    QV_PROPERTY(std::optional<std::string>, mdescription, setMdescription)
};
