#include "Models/QvModelSigninMerchant.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelSigninMerchant)

void QvModelSigninMerchant::declareProperties(MTLPropertyList& properties)
{
    properties.add("merchantId", &QvModelSigninMerchant::m_merchantId);
    properties.add("name", &QvModelSigninMerchant::m_name);
    properties.add("logo", &QvModelSigninMerchant::m_logo);
}

std::optional<MTLKeyPaths> QvModelSigninMerchant::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths {
        { "merchantId", "merchantId" },
        { "name", "name" },
        { "logo", "logo" },
    };
}
