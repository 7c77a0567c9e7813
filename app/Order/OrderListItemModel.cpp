/*
 * Maps one order list row from JSON. The "order" and "orderPost" objects each become a model
 * through a dictionary transformer built for that model class. The two key paths are given to
 * ExtendJSONKeyPathsByPropertyKey for this class.
 */
#include "Order/OrderListItemModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(OrderListItemModel)

void OrderListItemModel::declareProperties(ModelPropertyList& properties)
{
    // Each property is paired with its member and with the transformer that builds it from a JSON
    // object.
    properties.add("order", &OrderListItemModel::m_order, orderJSONTransformer);
    properties.add("orderPost", &OrderListItemModel::m_orderPost, orderPostJSONTransformer);
}

std::optional<KeyPaths> OrderListItemModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "order", "order" },
        { "orderPost", "orderPost" },
    });
}

ValueTransformerPtr OrderListItemModel::orderJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderModle::modelClass());
}

ValueTransformerPtr OrderListItemModel::orderPostJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvOrderPostModel::modelClass());
}
