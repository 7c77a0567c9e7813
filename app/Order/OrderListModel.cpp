#include "Order/OrderListModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(OrderListModel)

void OrderListModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("list", &OrderListModel::m_list, listJSONTransformer);
    properties.add("hasMore", &OrderListModel::m_hasMore);
}

std::optional<MTLKeyPaths> OrderListModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "list", "body.orderList.list" },
        { "hasMore", "body.orderList.hasMore" },
    });
}

MTLValueTransformerPtr OrderListModel::listJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(OrderListItemModel::modelClass());
}
