#pragma once
// The reply of the three order lists and of the order search: one page of rows and whether
// another page follows. A body without "orderList" leaves `list` absent, which the list tells
// apart from an empty page.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"
#include "Order/OrderListItemModel.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>
#include <vector>

class OrderListModel : public QvModelPkgBase {
    MAPPED_MODEL(OrderListModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr listJSONTransformer();

    QV_PROPERTY(std::optional<std::vector<std::shared_ptr<OrderListItemModel>>>, list, setList)
    QV_PROPERTY(bool, hasMore, setHasMore)
};
