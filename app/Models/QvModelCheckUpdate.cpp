/*
 * Maps the update-check reply. The two flags and the nested version all sit under the body, while
 * the head comes from QvModelPkgBase.
 */
#include "Models/QvModelCheckUpdate.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelCheckUpdate)

void QvModelCheckUpdate::declareProperties(ModelPropertyList& properties)
{
    // Both flags are false until the mapping sets them.
    properties.add("isForce", &QvModelCheckUpdate::m_isForce);
    properties.add("hasNewVersion", &QvModelCheckUpdate::m_hasNewVersion);
    // The nested object becomes a QvModeCheckUpdateVersionInfo through the dictionary transformer
    // below.
    properties.add("versionInfo", &QvModelCheckUpdate::m_versionInfo, versionInfoJSONTransformer);
}

std::optional<KeyPaths> QvModelCheckUpdate::JSONKeyPathsByPropertyKey()
{
    // The result is {"head": "head", "isForce": "body.isForce", "hasNewVersion":
    // "body.hasNewVersion", "versionInfo": "body.versionInfo"}.
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "isForce", "body.isForce" },
        { "hasNewVersion", "body.hasNewVersion" },
        { "versionInfo", "body.versionInfo" },
    });
}

ValueTransformerPtr QvModelCheckUpdate::versionInfoJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModeCheckUpdateVersionInfo::modelClass());
}
