#pragma once
// The reply of the update check: whether a newer version exists, whether it must be installed,
// and the version itself.

#include "Models/QvModeCheckUpdateVersionInfo.h"
#include "Models/QvModelPkgBase.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>

class QvModelCheckUpdate : public QvModelPkgBase {
    MAPPED_MODEL(QvModelCheckUpdate, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr versionInfoJSONTransformer();

    bool isForce() const { return m_isForce; }
    bool hasNewVersion() const { return m_hasNewVersion; }
    const std::shared_ptr<QvModeCheckUpdateVersionInfo>& versionInfo() const { return m_versionInfo; }

private:
    bool m_isForce { false };
    bool m_hasNewVersion { false };
    std::shared_ptr<QvModeCheckUpdateVersionInfo> m_versionInfo;
};
