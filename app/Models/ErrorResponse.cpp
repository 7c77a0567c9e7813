/*
 * Maps an HTTP error body. It is the one model whose key names differ from its property names.
 */
#include "Models/ErrorResponse.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(ErrorResponse)

void ErrorResponse::declareProperties(ModelPropertyList& properties)
{
    properties.add("statusCode", &ErrorResponse::m_statusCode);
    properties.add("message", &ErrorResponse::m_message);
}

std::optional<KeyPaths> ErrorResponse::JSONKeyPathsByPropertyKey()
{
    // The snake-case member "status_code" fills `statusCode`, and "message" fills `message`.
    return KeyPaths { { "statusCode", "status_code" }, { "message", "message" } };
}
