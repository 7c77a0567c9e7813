/*
 * Turns the optional numbers of the order models into plain values, and reads each absent number
 * as 0.
 */
#include "Order/QvOrderValues.h"

#include <cctype>
#include <limits>
#include <string>

std::int32_t QvCodeValue(const std::optional<NSNumber>& number)
{
    return number ? number->intValue() : 0;
}

double QvAmountValue(const std::optional<NSNumber>& number)
{
    return number ? number->doubleValue() : 0.0;
}

std::int64_t QvOrderIdValue(const std::optional<NSNumber>& number)
{
    if (!number)
        return 0;
    // The platform's text-to-long-long: optional blanks and sign, then the digits that follow.
    const std::string text = number->stringValue();
    // Skips leading blanks, then takes at most one sign; for example, " -42" reads -42.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    // Stops at the first non-digit, so "12.5" reads 12 and text with no digits reads 0.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // This is true exactly when value * 10 + digit would pass the int64 maximum. For example,
        // value 922337203685477580 saturates with digit 8, but with digit 7 it becomes the maximum
        // itself.
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<std::int64_t>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
