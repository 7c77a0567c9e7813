/*
 * Maps an express company's "expressId" and "name" keys onto the model's two properties.
 */
#include "Order/QvDeliverCompanyItem.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvDeliverCompanyItem)

void QvDeliverCompanyItem::declareProperties(ModelPropertyList& properties)
{
    properties.add("expressId", &QvDeliverCompanyItem::m_expressId);
    properties.add("name", &QvDeliverCompanyItem::m_name);
}

std::optional<KeyPaths> QvDeliverCompanyItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "expressId", "expressId" },
        { "name", "name" },
    });
}
