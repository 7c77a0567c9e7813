#include "Models/ErrorResponse.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(ErrorResponse)

void ErrorResponse::declareProperties(MTLPropertyList& properties)
{
    properties.add("statusCode", &ErrorResponse::m_statusCode);
    properties.add("message", &ErrorResponse::m_message);
}

std::optional<MTLKeyPaths> ErrorResponse::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths { { "statusCode", "status_code" }, { "message", "message" } };
}
