/*
 * Maps the sign-in reply's store object onto QvModelSigninStore: declareProperties registers
 * storeId, name and logo, and each is read from the same-named key of that object.
 */
#include "Models/QvModelSigninStore.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelSigninStore)

void QvModelSigninStore::declareProperties(ModelPropertyList& properties)
{
    properties.add("storeId", &QvModelSigninStore::m_storeId);
    properties.add("name", &QvModelSigninStore::m_name);
    properties.add("logo", &QvModelSigninStore::m_logo);
}

std::optional<KeyPaths> QvModelSigninStore::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "storeId", "storeId" },
        { "name", "name" },
        { "logo", "logo" },
    };
}
