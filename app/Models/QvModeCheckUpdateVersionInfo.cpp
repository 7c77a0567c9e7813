#include "Models/QvModeCheckUpdateVersionInfo.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModeCheckUpdateVersionInfo)

void QvModeCheckUpdateVersionInfo::declareProperties(MTLPropertyList& properties)
{
    properties.add("versionNo", &QvModeCheckUpdateVersionInfo::m_versionNo);
    properties.add("downloadUrl", &QvModeCheckUpdateVersionInfo::m_downloadUrl);
    properties.add("appVersionDescription", &QvModeCheckUpdateVersionInfo::m_appVersionDescription);
    properties.add("size", &QvModeCheckUpdateVersionInfo::m_size);
}
