#include "Models/QvModelCheckUpdate.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelCheckUpdate)

void QvModelCheckUpdate::declareProperties(MTLPropertyList& properties)
{
    properties.add("isForce", &QvModelCheckUpdate::m_isForce);
    properties.add("hasNewVersion", &QvModelCheckUpdate::m_hasNewVersion);
    properties.add("versionInfo", &QvModelCheckUpdate::m_versionInfo, versionInfoJSONTransformer);
}

std::optional<MTLKeyPaths> QvModelCheckUpdate::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "isForce", "body.isForce" },
        { "hasNewVersion", "body.hasNewVersion" },
        { "versionInfo", "body.versionInfo" },
    });
}

MTLValueTransformerPtr QvModelCheckUpdate::versionInfoJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvModeCheckUpdateVersionInfo::modelClass());
}
