#pragma once
// The loyalty points of an order. Mapped, read by no screen; the handle times the screens show
// are the order's or its delivery record's, never this one.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvOrderIntegralModel : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderIntegralModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, money, setMoney)
    QV_PROPERTY(std::optional<NSNumber>, integral, setIntegral)
    QV_PROPERTY(std::optional<std::string>, handleTime, setHandleTime)
    QV_PROPERTY(std::optional<std::string>, mdescription, setMdescription)
};
