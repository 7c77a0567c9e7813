#include "Models/QvModelSigninStore.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelSigninStore)

void QvModelSigninStore::declareProperties(MTLPropertyList& properties)
{
    properties.add("storeId", &QvModelSigninStore::m_storeId);
    properties.add("name", &QvModelSigninStore::m_name);
    properties.add("logo", &QvModelSigninStore::m_logo);
}

std::optional<MTLKeyPaths> QvModelSigninStore::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths {
        { "storeId", "storeId" },
        { "name", "name" },
        { "logo", "logo" },
    };
}
