#pragma once
// The order's record in an external system. Mapped, read by no screen.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include <optional>
#include <string>

class QvOrdersExt : public QvModelPkgBase {
    MAPPED_MODEL(QvOrdersExt, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<std::string>, mdescription, setMdescription)
    QV_PROPERTY(std::optional<std::string>, extOrderNo, setExtOrderNo)
    QV_PROPERTY(std::optional<std::string>, extUrl, setExtUrl)
    QV_PROPERTY(std::optional<std::string>, lastUpdateTime, setLastUpdateTime)
};
