/*
 * Maps an order's points record to and from JSON. It registers four properties, and `mdescription`
 * is read from the JSON key "description".
 */
#include "Order/QvOrderIntegralModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderIntegralModel)

void QvOrderIntegralModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("money", &QvOrderIntegralModel::m_money);
    properties.add("integral", &QvOrderIntegralModel::m_integral);
    properties.add("handleTime", &QvOrderIntegralModel::m_handleTime);
    properties.add("mdescription", &QvOrderIntegralModel::m_mdescription);
}

std::optional<KeyPaths> QvOrderIntegralModel::JSONKeyPathsByPropertyKey()
{
    // Extends the base class's key paths rather than replacing them.
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "money", "money" },
        { "integral", "integral" },
        { "handleTime", "handleTime" },
        { "mdescription", "description" },
    });
}
