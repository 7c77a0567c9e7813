/*
 * Maps the order-list reply onto the model: each property is declared with its member, and the
 * key-path table gives the dotted path inside the reply's JSON where that property is read from.
 */
#include "Order/OrderListModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(OrderListModel)

void OrderListModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("list", &OrderListModel::m_list, listJSONTransformer);
    properties.add("hasMore", &OrderListModel::m_hasMore);
}

std::optional<KeyPaths> OrderListModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "list", "body.orderList.list" },
        { "hasMore", "body.orderList.hasMore" },
    });
}

// Turns the JSON array found at the list path into OrderListItemModel objects, one per element.
ValueTransformerPtr OrderListModel::listJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(OrderListItemModel::modelClass());
}
