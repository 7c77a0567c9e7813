#pragma once
// The payment summary of an order. Mapped, read by no screen.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>

class QvPayInfoModel : public QvModelPkgBase {
    MAPPED_MODEL(QvPayInfoModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, total, setTotal)
    QV_PROPERTY(std::optional<NSNumber>, payed, setPayed)
    QV_PROPERTY(std::optional<NSNumber>, payedIntegral, setPayedIntegral)
    QV_PROPERTY(std::optional<NSNumber>, nopay, setNopay)
};
