#pragma once
// The reply of the express-company request: the merchant's companies and whether more follow.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"
#include "Order/QvDeliverCompanyItem.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>
#include <vector>

class QvdeliverCompanyModel : public QvModelPkgBase {
    MAPPED_MODEL(QvdeliverCompanyModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr listJSONTransformer();

    QV_PROPERTY(std::optional<std::vector<std::shared_ptr<QvDeliverCompanyItem>>>, list, setList)
    QV_PROPERTY(bool, hasMore, setHasMore)
};
