#pragma once
// A number as the server sends it: an integer, a floating value or a boolean. It keeps what it
// was given; readers convert it as they are told to (32-bit code, 64-bit id, double amount).

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

class NSNumber {
public:
    enum class Kind { Integer, Floating, Boolean };

    NSNumber() = default;
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    NSNumber(T value)
        : m_kind(Kind::Integer)
        , m_integer(static_cast<long long>(value))
    {
    }
    NSNumber(double value)
        : m_kind(Kind::Floating)
        , m_floating(value)
    {
    }
    // A boolean number is made with numberWithBool, never by accident from a bool.
    NSNumber(bool) = delete;

    static NSNumber numberWithBool(bool value);
    static NSNumber numberWithInt(int value) { return NSNumber(value); }
    static NSNumber numberWithLongLong(long long value) { return NSNumber(value); }
    static NSNumber numberWithDouble(double value) { return NSNumber(value); }

    // A JSON number or boolean; anything else is no number. An unsigned value past the
    // 64-bit signed range is kept as a floating value.
    static std::optional<NSNumber> fromJSON(const nlohmann::json& value);
    // Decimal text as a database column gives it: a whole number, else a floating one.
    static std::optional<NSNumber> fromString(const std::string& text);
    nlohmann::json toJSON() const;

    Kind kind() const { return m_kind; }
    // Like the platform: an integer past 32 bits keeps its low 32 bits; a floating value is
    // cut toward zero and held within the target's range (NaN reads 0).
    int intValue() const;
    long long longLongValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // Integers in decimal, booleans as "1" or "0", floating values in the shortest positional
    // digits that give the value back (2e12 is "2000000000000", never "2e+12").
    std::string stringValue() const;

    // Numbers compare by value, whatever their kind (1, 1.0 and true are equal).
    bool isEqualToNumber(const NSNumber& other) const;
    friend bool operator==(const NSNumber& a, const NSNumber& b) { return a.isEqualToNumber(b); }

private:
    Kind m_kind { Kind::Integer };
    long long m_integer { 0 };
    double m_floating { 0 };
};
