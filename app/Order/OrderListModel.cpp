#include "Order/OrderListModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(OrderListModel)

void OrderListModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("list", &OrderListModel::m_list, listJSONTransformer);
    properties.add("hasMore", &OrderListModel::m_hasMore);
}

std::optional<KeyPaths> OrderListModel::JSONKeyPathsByPropertyKey(const MappedModelClass& self)
{
    return ExtendJSONKeyPathsByPropertyKey(self, {
        { "list", "body.orderList.list" },
        { "hasMore", "body.orderList.hasMore" },
    });
}

ValueTransformerPtr OrderListModel::listJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(OrderListItemModel::modelClass());
}
