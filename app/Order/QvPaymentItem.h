#pragma once
// One payment of an order; the detail screen shows the time of the last one.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvPaymentItem : public QvModelPkgBase {
    MAPPED_MODEL(QvPaymentItem, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, paymentType, setPaymentType)
    QV_PROPERTY(std::optional<NSNumber>, money, setMoney)
    QV_PROPERTY(std::optional<std::string>, paymentTime, setPaymentTime)
};
