#include "Order/QvdeliverCompanyModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvdeliverCompanyModel)

void QvdeliverCompanyModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("list", &QvdeliverCompanyModel::m_list, listJSONTransformer);
    properties.add("hasMore", &QvdeliverCompanyModel::m_hasMore);
}

std::optional<MTLKeyPaths> QvdeliverCompanyModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "list", "body.expressList" },
        { "hasMore", "body.hasMore" },
    });
}

MTLValueTransformerPtr QvdeliverCompanyModel::listJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvDeliverCompanyItem::modelClass());
}
