#pragma once
// The model of an HTTP error body.

#include "services/model/MTLModel.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class ErrorResponse : public MTLModel {
    MTL_MODEL(ErrorResponse, MTLModel)

    static std::optional<MTLKeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<NSNumber>& statusCode() const { return m_statusCode; }
    const std::optional<std::string>& message() const { return m_message; }

private:
    std::optional<NSNumber> m_statusCode;
    std::optional<std::string> m_message;
};
