#pragma once
// The order record shared by lists, details and push routing. Only what push routing needs so
// far: the order id.

#include "Models/QvModelPkgBase.h"

#include "foundation/NSNumber.h"

#include <optional>

class QvOrderModle : public QvModelPkgBase {
    MTL_MODEL(QvOrderModle, QvModelPkgBase)

    const std::optional<NSNumber>& orderId() const { return m_orderId; }
    void setOrderId(std::optional<NSNumber> orderId) { m_orderId = std::move(orderId); }

private:
    std::optional<NSNumber> m_orderId;
};
