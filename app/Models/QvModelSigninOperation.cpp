/*
 * Maps one element of the sign-in reply's operation array onto QvModelSigninOperation; code and
 * name are read from that element's same-named keys.
 */
#include "Models/QvModelSigninOperation.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelSigninOperation)

void QvModelSigninOperation::declareProperties(ModelPropertyList& properties)
{
    properties.add("code", &QvModelSigninOperation::m_code);
    properties.add("name", &QvModelSigninOperation::m_name);
}

std::optional<KeyPaths> QvModelSigninOperation::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "code", "code" },
        { "name", "name" },
    };
}
