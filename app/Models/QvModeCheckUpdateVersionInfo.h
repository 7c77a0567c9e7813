#pragma once
// The newer version the update check announces: its name, the installation manifest's address
// and its release notes.

#include "Models/QvModelBase.h"

#include <optional>
#include <string>

class QvModeCheckUpdateVersionInfo : public QvModelBase {
    MAPPED_MODEL(QvModeCheckUpdateVersionInfo, QvModelBase)

    const std::optional<std::string>& versionNo() const { return m_versionNo; }
    const std::optional<std::string>& downloadUrl() const { return m_downloadUrl; }
    const std::optional<std::string>& appVersionDescription() const { return m_appVersionDescription; }
    const std::optional<std::string>& size() const { return m_size; }

private:
    std::optional<std::string> m_versionNo;
    std::optional<std::string> m_downloadUrl;
    std::optional<std::string> m_appVersionDescription;
    std::optional<std::string> m_size;
};
