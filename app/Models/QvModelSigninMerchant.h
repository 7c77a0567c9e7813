#pragma once
// The merchant the operator belongs to: its name and logo for the home page.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvModelSigninMerchant : public QvModelBase {
    MAPPED_MODEL(QvModelSigninMerchant, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<NSNumber>& merchantId() const { return m_merchantId; }
    const std::optional<std::string>& name() const { return m_name; }
    const std::optional<std::string>& logo() const { return m_logo; }

private:
    std::optional<NSNumber> m_merchantId;
    std::optional<std::string> m_name;
    std::optional<std::string> m_logo;
};
