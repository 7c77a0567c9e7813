/*
 * Registers the four external-record fields with the mapper and pairs each with its JSON key.
 */
#include "Order/QvOrdersExt.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrdersExt)

void QvOrdersExt::declareProperties(ModelPropertyList& properties)
{
    // The property is named mdescription but maps to the JSON key "description"; it is the one
    // pair here whose two sides differ.
    properties.add("mdescription", &QvOrdersExt::m_mdescription);
    properties.add("extOrderNo", &QvOrdersExt::m_extOrderNo);
    properties.add("extUrl", &QvOrdersExt::m_extUrl);
    properties.add("lastUpdateTime", &QvOrdersExt::m_lastUpdateTime);
}

std::optional<KeyPaths> QvOrdersExt::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "mdescription", "description" },
        { "extOrderNo", "extOrderNo" },
        { "extUrl", "extUrl" },
        { "lastUpdateTime", "lastUpdateTime" },
    });
}
