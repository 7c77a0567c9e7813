/*
 * Maps the agreement's three fields from keys of the same names; the property names in
 * declareProperties and in the key-path table must match.
 */
#include "Order/QvAgreementModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvAgreementModel)

void QvAgreementModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("agreementType", &QvAgreementModel::m_agreementType);
    properties.add("name", &QvAgreementModel::m_name);
    properties.add("content", &QvAgreementModel::m_content);
}

std::optional<KeyPaths> QvAgreementModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "agreementType", "agreementType" },
        { "name", "name" },
        { "content", "content" },
    });
}
