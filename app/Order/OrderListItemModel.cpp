#include "Order/OrderListItemModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(OrderListItemModel)

void OrderListItemModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("order", &OrderListItemModel::m_order, orderJSONTransformer);
    properties.add("orderPost", &OrderListItemModel::m_orderPost, orderPostJSONTransformer);
}

std::optional<MTLKeyPaths> OrderListItemModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "order", "order" },
        { "orderPost", "orderPost" },
    });
}

MTLValueTransformerPtr OrderListItemModel::orderJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderModle::modelClass());
}

MTLValueTransformerPtr OrderListItemModel::orderPostJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvOrderPostModel::modelClass());
}
