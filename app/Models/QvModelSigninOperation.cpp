#include "Models/QvModelSigninOperation.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelSigninOperation)

void QvModelSigninOperation::declareProperties(MTLPropertyList& properties)
{
    properties.add("code", &QvModelSigninOperation::m_code);
    properties.add("name", &QvModelSigninOperation::m_name);
}

std::optional<MTLKeyPaths> QvModelSigninOperation::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths {
        { "code", "code" },
        { "name", "name" },
    };
}
