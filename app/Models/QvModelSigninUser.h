#pragma once
// The signed-in operator's own record: the name the home page shows and the id that names
// the order search history.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvModelSigninUser : public QvModelBase {
    MAPPED_MODEL(QvModelSigninUser, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<std::string>& name() const { return m_name; }
    const std::optional<std::string>& fullName() const { return m_fullName; }
    const std::optional<NSNumber>& sysUserId() const { return m_sysUserId; }

private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_fullName;
    std::optional<NSNumber> m_sysUserId;
};
