#include "Order/OrderListItemModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(OrderListItemModel)

void OrderListItemModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("order", &OrderListItemModel::m_order);
}
