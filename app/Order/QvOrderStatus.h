#pragma once
// The one place that names the order statuses: the text an order row or a detail screen shows
// for a status code, and the colour it shows it in. Callers read the status as a 32-bit code
// (QvCodeValue), so an absent status is 0, which has no text of its own.
//
// The actions hang on three codes: 5 awaiting shipment, 6 awaiting receipt (pickup), 7 awaiting
// recharge.

#include "ui/UIColor.h"

#include <cstdint>
#include <string>

class QvOrderStatus {
public:
    // The codes the actions hang on.
    static constexpr std::int32_t AwaitingShipment = 5;
    static constexpr std::int32_t AwaitingReceipt = 6;
    static constexpr std::int32_t AwaitingRecharge = 7;

    static std::string statusString(std::int32_t status);
    static UIColor statusColor(std::int32_t status);

    QvOrderStatus() = delete;
};
