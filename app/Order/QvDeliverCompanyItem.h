#pragma once
// One express company: a row of the express-company chooser, and the company the ship screen
// keeps and sends. Shipping without express sends the company "其他" with the id 300.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvDeliverCompanyItem : public QvModelPkgBase {
    MAPPED_MODEL(QvDeliverCompanyItem, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<NSNumber>, expressId, setExpressId)
    QV_PROPERTY(std::optional<std::string>, name, setName)
};
