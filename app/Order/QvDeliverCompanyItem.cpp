#include "Order/QvDeliverCompanyItem.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvDeliverCompanyItem)

void QvDeliverCompanyItem::declareProperties(MTLPropertyList& properties)
{
    properties.add("expressId", &QvDeliverCompanyItem::m_expressId);
    properties.add("name", &QvDeliverCompanyItem::m_name);
}

std::optional<MTLKeyPaths> QvDeliverCompanyItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "expressId", "expressId" },
        { "name", "name" },
    });
}
