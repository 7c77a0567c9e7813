/*
 * Derives straight from Model rather than QvModelBase, so it has no head and no date formatter.
 * Both fields are optional and stay empty until the mapping fills them.
 */
#pragma once
// The model of an HTTP error body.

#include "services/model/Model.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class ErrorResponse : public Model {
    MAPPED_MODEL(ErrorResponse, Model)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // Kept as NSNumber, so it can hold any numeric code.
    const std::optional<NSNumber>& statusCode() const { return m_statusCode; }
    const std::optional<std::string>& message() const { return m_message; }

private:
    std::optional<NSNumber> m_statusCode;
    std::optional<std::string> m_message;
};
