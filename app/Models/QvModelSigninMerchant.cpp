/*
 * Maps the sign-in reply's merchant object onto QvModelSigninMerchant: merchantId, name and logo
 * are registered in declareProperties and each is read from the same-named key at the object's top
 * level.
 */
#include "Models/QvModelSigninMerchant.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelSigninMerchant)

void QvModelSigninMerchant::declareProperties(ModelPropertyList& properties)
{
    properties.add("merchantId", &QvModelSigninMerchant::m_merchantId);
    properties.add("name", &QvModelSigninMerchant::m_name);
    properties.add("logo", &QvModelSigninMerchant::m_logo);
}

std::optional<KeyPaths> QvModelSigninMerchant::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "merchantId", "merchantId" },
        { "name", "name" },
        { "logo", "logo" },
    };
}
