/*
 * Declares one operation-log entry as a mapped model of four optional properties, registered and
 * keyed in QvOrderOperateItem.cpp under the same names.
 */
#pragma once
// One entry of an order's operation log. Mapped, read by no screen.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvOrderOperateItem : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderOperateItem, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // Every field is optional, so a reader checks it first or reads the codes through QvCodeValue.
    QV_PROPERTY(std::optional<NSNumber>, operatorType, setOperatorType)
    QV_PROPERTY(std::optional<std::string>, operatorName, setOperatorName)
    QV_PROPERTY(std::optional<NSNumber>, operateType, setOperateType)
    QV_PROPERTY(std::optional<std::string>, operateTime, setOperateTime)
};
