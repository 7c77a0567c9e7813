#pragma once
// One operation the operator may perform; the order screens compare its code ("THYQSZ",
// "DDCL") before they offer an action.

#include "Models/QvModelBase.h"

#include <optional>
#include <string>

class QvModelSigninOperation : public QvModelBase {
    MAPPED_MODEL(QvModelSigninOperation, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<std::string>& code() const { return m_code; }
    const std::optional<std::string>& name() const { return m_name; }

private:
    std::optional<std::string> m_code;
    std::optional<std::string> m_name;
};
