#include "Models/QvModelSigninUser.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelSigninUser)

void QvModelSigninUser::declareProperties(ModelPropertyList& properties)
{
    properties.add("name", &QvModelSigninUser::m_name);
    properties.add("fullName", &QvModelSigninUser::m_fullName);
    properties.add("sysUserId", &QvModelSigninUser::m_sysUserId);
}

std::optional<KeyPaths> QvModelSigninUser::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "name", "name" },
        { "fullName", "fullName" },
        { "sysUserId", "sysUserId" },
    };
}
