#pragma once
// How the order screens read an order's numbers. A number keeps its absence in the model; the
// reader converts it here, and an absent number reads as 0.

#include "foundation/NSNumber.h"

#include <cstdint>
#include <optional>

// A status, type or flag code as a signed 32-bit integer (orderStatus, postType, receipt...).
std::int32_t QvCodeValue(const std::optional<NSNumber>& number);
// An amount as a double, shown with "%.2f" (totalAmount, discountAmount, postMoney...).
double QvAmountValue(const std::optional<NSNumber>& number);
// An order id as a signed 64-bit integer read from its decimal text, the way requests send it
// back: leading digits count, anything past them is dropped, and the value saturates.
std::int64_t QvOrderIdValue(const std::optional<NSNumber>& number);
