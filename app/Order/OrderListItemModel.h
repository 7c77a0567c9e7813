#pragma once
// One row of an order list: the order and its delivery or pickup record. It is also what every
// order detail screen and the ship screen are given as `itemModel`; push routing builds one that
// carries only the order id.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"
#include "Order/QvOrderModle.h"
#include "Order/QvOrderPostModel.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>

class OrderListItemModel : public QvModelPkgBase {
    MAPPED_MODEL(OrderListItemModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr orderJSONTransformer();
    static ValueTransformerPtr orderPostJSONTransformer();

    QV_PROPERTY(std::shared_ptr<QvOrderModle>, order, setOrder)
    QV_PROPERTY(std::shared_ptr<QvOrderPostModel>, orderPost, setOrderPost)
};
