/*
 * Registers the four fields of an announced version. There is no key table here, so QvModelBase's
 * absent table applies and each field maps from the member of its own name.
 */
#include "Models/QvModeCheckUpdateVersionInfo.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModeCheckUpdateVersionInfo)

void QvModeCheckUpdateVersionInfo::declareProperties(ModelPropertyList& properties)
{
    properties.add("versionNo", &QvModeCheckUpdateVersionInfo::m_versionNo);
    properties.add("downloadUrl", &QvModeCheckUpdateVersionInfo::m_downloadUrl);
    properties.add("appVersionDescription", &QvModeCheckUpdateVersionInfo::m_appVersionDescription);
    // The size is kept as text, not as a number.
    properties.add("size", &QvModeCheckUpdateVersionInfo::m_size);
}
