/*
 * Maps the express-company reply onto this model. The list is read from body.expressList and each
 * element becomes a QvDeliverCompanyItem through listJSONTransformer's array transformer; hasMore
 * is read from body.hasMore.
 */
#include "Order/QvdeliverCompanyModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvdeliverCompanyModel)

void QvdeliverCompanyModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("list", &QvdeliverCompanyModel::m_list, listJSONTransformer);
    properties.add("hasMore", &QvdeliverCompanyModel::m_hasMore);
}

std::optional<KeyPaths> QvdeliverCompanyModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "list", "body.expressList" },
        { "hasMore", "body.hasMore" },
    });
}

ValueTransformerPtr QvdeliverCompanyModel::listJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(QvDeliverCompanyItem::modelClass());
}
