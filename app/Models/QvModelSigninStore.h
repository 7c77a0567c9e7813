/*
 * Declares the store model that the sign-in reply's store transformer builds; every getter returns
 * a reference to an optional member, so callers check each value before use.
 */
#pragma once
// The store the operator works for; a merchant-level operator has none.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvModelSigninStore : public QvModelBase {
    MAPPED_MODEL(QvModelSigninStore, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<NSNumber>& storeId() const { return m_storeId; }
    const std::optional<std::string>& name() const { return m_name; }
    const std::optional<std::string>& logo() const { return m_logo; }

private:
    // The id is kept as an NSNumber, like the merchant and user ids.
    std::optional<NSNumber> m_storeId;
    std::optional<std::string> m_name;
    std::optional<std::string> m_logo;
};
