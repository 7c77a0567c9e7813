#pragma once
// The purchase agreement an order was placed under. Mapped, read by no screen.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvAgreementModel : public QvModelPkgBase {
    MAPPED_MODEL(QvAgreementModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, agreementType, setAgreementType)
    QV_PROPERTY(std::optional<std::string>, name, setName)
    QV_PROPERTY(std::optional<std::string>, content, setContent)
};
