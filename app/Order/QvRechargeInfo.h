/*
 * Declares the recharge details as a mapped model of five optional properties, two NSNumber values
 * and three strings, registered in QvRechargeInfo.cpp.
 */
#pragma once
// What a recharge order recharges: a member card (type 1) or phone credit (type 2).

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvRechargeInfo : public QvModelPkgBase {
    MAPPED_MODEL(QvRechargeInfo, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // memberNo is text, while rechargeOptionId is a number.
    QV_PROPERTY(std::optional<NSNumber>, rechargeType, setRechargeType)
    QV_PROPERTY(std::optional<NSNumber>, rechargeOptionId, setRechargeOptionId)
    QV_PROPERTY(std::optional<std::string>, memberNo, setMemberNo)
    QV_PROPERTY(std::optional<std::string>, memberCardName, setMemberCardName)
    QV_PROPERTY(std::optional<std::string>, memberName, setMemberName)
};
