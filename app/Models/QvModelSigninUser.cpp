#include "Models/QvModelSigninUser.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelSigninUser)

void QvModelSigninUser::declareProperties(MTLPropertyList& properties)
{
    properties.add("name", &QvModelSigninUser::m_name);
    properties.add("fullName", &QvModelSigninUser::m_fullName);
    properties.add("sysUserId", &QvModelSigninUser::m_sysUserId);
}

std::optional<MTLKeyPaths> QvModelSigninUser::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths {
        { "name", "name" },
        { "fullName", "fullName" },
        { "sysUserId", "sysUserId" },
    };
}
