/*
 * Stores a number as one of three kinds, with integers and booleans in m_integer and floating
 * values in m_floating, and converts it only when it is read. fromJSON and fromString choose the
 * kind from the input. Each accessor branches on the kind, so a floating value is never read from
 * the integer field.
 */
#include "foundation/NSNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Float to integer without undefined behaviour: toward zero, held within the range.
template<typename I>
I saturate(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested as doubles: the long long maximum becomes 2^63, so 9.3e18 returns the
    // maximum rather than going through an out-of-range cast.
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}
}

NSNumber NSNumber::numberWithBool(bool value)
{
    NSNumber number;
    number.m_kind = Kind::Boolean;
    number.m_integer = value ? 1 : 0;
    return number;
}

std::optional<NSNumber> NSNumber::fromJSON(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return numberWithBool(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return NSNumber(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        auto u = value.get<std::uint64_t>();
        // 18446744073709551615 is past the signed range and becomes about 1.8446744073709552e19,
        // losing its low digits.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return NSNumber(static_cast<double>(u));
        return NSNumber(static_cast<long long>(u));
    }
    case nlohmann::json::value_t::number_float:
        return NSNumber(value.get<double>());
    default:
        return std::nullopt;
    }
}

std::optional<NSNumber> NSNumber::fromString(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    long long integer = 0;
    auto [end, ec] = std::from_chars(first, last, integer);
    // "42" takes this path; for "4.5" the integer parse stops at the point, so end differs from
    // last and the floating parse is tried.
    if (ec == std::errc() && end == last)
        return NSNumber(integer);
    double floating = 0;
    auto [fend, fec] = std::from_chars(first, last, floating);
    if (fec == std::errc() && fend == last && !text.empty())
        return NSNumber(floating);
    return std::nullopt;
}

nlohmann::json NSNumber::toJSON() const
{
    switch (m_kind) {
    case Kind::Boolean:
        // A boolean goes back out as JSON true or false, not 1 or 0.
        return m_integer != 0;
    case Kind::Floating:
        return m_floating;
    case Kind::Integer:
        break;
    }
    return m_integer;
}

int NSNumber::intValue() const
{
    if (m_kind == Kind::Floating)
        return saturate<int>(m_floating);
    // A cast from long long keeps the low 32 bits: 4294967297 reads 1.
    return static_cast<int>(m_integer);
}

long long NSNumber::longLongValue() const
{
    if (m_kind == Kind::Floating)
        return saturate<long long>(m_floating);
    return m_integer;
}

double NSNumber::doubleValue() const
{
    if (m_kind == Kind::Floating)
        return m_floating;
    return static_cast<double>(m_integer);
}

bool NSNumber::boolValue() const
{
    if (m_kind == Kind::Floating)
        return m_floating != 0;
    return m_integer != 0;
}

std::string NSNumber::stringValue() const
{
    // Covers booleans too, which hold 0 or 1 here.
    if (m_kind != Kind::Floating)
        return std::to_string(m_integer);
    if (std::isnan(m_floating))
        return "nan";
    if (std::isinf(m_floating))
        return m_floating > 0 ? "inf" : "-inf";
    // Positional digits, never an exponent: readers take the digits before the point as the
    // integer, so "2e+12" would read as 2. The shortest digits that give the value back.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, m_floating, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool NSNumber::isEqualToNumber(const NSNumber& other) const
{
    // Two integer kinds compare exactly; converting them to double would make 9007199254740993 and
    // 9007199254740992 equal.
    if (m_kind != Kind::Floating && other.m_kind != Kind::Floating)
        return m_integer == other.m_integer;
    return doubleValue() == other.doubleValue();
}
