#include "Order/QvAgreementModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvAgreementModel)

void QvAgreementModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("agreementType", &QvAgreementModel::m_agreementType);
    properties.add("name", &QvAgreementModel::m_name);
    properties.add("content", &QvAgreementModel::m_content);
}

std::optional<MTLKeyPaths> QvAgreementModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "agreementType", "agreementType" },
        { "name", "name" },
        { "content", "content" },
    });
}
