/*
 * Tests NSNumber's readers, its constructors from JSON and from text, and its equality. The case
 * table pins how each stored kind (integer, floating or boolean) reads back as int, long long,
 * double, bool and text: integers keep their low 32 bits as int, floating values cut toward zero
 * and are held within the target range, NaN reads 0, and text is the shortest exact decimal
 * without an exponent.
 */
#include "foundation/NSNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NSNumber, ReadersConvertAsThePlatformDoes)
{
    struct Case {
        const char* name;
        NSNumber number;
        int intValue;
        long long longLongValue;
        double doubleValue;
        bool boolValue;
        const char* stringValue;
    };
    // 9007199254740993 is 2^53 + 1: its low 32 bits are 1, and as a double it rounds to 2^53; 1e30
    // exceeds both int and long long, so both read their maximum while the text prints the
    // double's exact digits; 2e12 fits long long but not int.
    const Case cases[] = {
        { "status code", NSNumber(200), 200, 200, 200.0, true, "200" },
        { "64-bit id keeps its low 32 bits as int", NSNumber(9007199254740993LL), 1, 9007199254740993LL, 9007199254740992.0, true, "9007199254740993" },
        { "amount", NSNumber(128.5), 128, 128, 128.5, true, "128.5" },
        { "negative amount cut toward zero", NSNumber(-7.9), -7, -7, -7.9, true, "-7.9" },
        { "shortest exact text", NSNumber(0.1), 0, 0, 0.1, true, "0.1" },
        { "whole floating value", NSNumber(100.0), 100, 100, 100.0, true, "100" },
        { "huge floating value held in range", NSNumber(1e30), std::numeric_limits<int>::max(), std::numeric_limits<long long>::max(), 1e30, true, "1000000000000000019884624838656" },
        // Text read back as an integer takes the digits before the point: never an exponent.
        { "whole id written with a point", NSNumber(2000000000000.0), std::numeric_limits<int>::max(), 2000000000000LL, 2e12, true, "2000000000000" },
        { "id with a fraction", NSNumber(-2000000000000.5), std::numeric_limits<int>::min(), -2000000000000LL, -2000000000000.5, true, "-2000000000000.5" },
        { "small fraction", NSNumber(1e-7), 0, 0, 1e-7, true, "0.0000001" },
        { "NaN reads 0", NSNumber(std::nan("")), 0, 0, std::nan(""), true, "nan" },
        { "boolean", NSNumber::numberWithBool(true), 1, 1, 1.0, true, "1" },
        { "zero", NSNumber(0), 0, 0, 0.0, false, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.number.intValue(), c.intValue);
        EXPECT_EQ(c.number.longLongValue(), c.longLongValue);
        EXPECT_EQ(c.number.stringValue(), c.stringValue);
        // NaN is unequal to itself, so the double is checked with isnan and the bool reading is
        // skipped for that case.
        if (std::isnan(c.doubleValue)) {
            EXPECT_TRUE(std::isnan(c.number.doubleValue()));
        } else {
            EXPECT_EQ(c.number.doubleValue(), c.doubleValue);
            EXPECT_EQ(c.number.boolValue(), c.boolValue);
        }
    }
}

TEST(NSNumber, FromJSONTakesNumbersAndBooleansOnly)
{
    // JSON integers give Integer kind, fractions give Floating, and booleans keep Boolean kind.
    EXPECT_EQ(NSNumber::fromJSON(nlohmann::json(42))->kind(), NSNumber::Kind::Integer);
    EXPECT_EQ(NSNumber::fromJSON(nlohmann::json(-42))->longLongValue(), -42);
    EXPECT_EQ(NSNumber::fromJSON(nlohmann::json(2.5))->kind(), NSNumber::Kind::Floating);
    EXPECT_EQ(NSNumber::fromJSON(nlohmann::json(true))->kind(), NSNumber::Kind::Boolean);
    // Past the signed 64-bit range the value is kept approximately rather than wrapped.
    auto huge = NSNumber::fromJSON(nlohmann::json::parse("18446744073709551615"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->kind(), NSNumber::Kind::Floating);
    EXPECT_GT(huge->doubleValue(), 1.8e19);
    // Numeric text in quotes is refused like null, arrays and objects.
    for (const char* text : { "\"200\"", "null", "[1]", "{}" })
        EXPECT_FALSE(NSNumber::fromJSON(nlohmann::json::parse(text))) << text;
}

TEST(NSNumber, FromStringReadsDecimalTextOnly)
{
    // Text without a point gives Integer kind; with a point it reads as a double.
    EXPECT_EQ(NSNumber::fromString("123")->kind(), NSNumber::Kind::Integer);
    EXPECT_EQ(NSNumber::fromString("-5")->longLongValue(), -5);
    EXPECT_EQ(NSNumber::fromString("2.25")->doubleValue(), 2.25);
    // Empty text, trailing letters and any leading or trailing space are all refused.
    for (const char* text : { "", "123abc", "abc", " 1", "1 " })
        EXPECT_FALSE(NSNumber::fromString(text)) << '"' << text << '"';
}

TEST(NSNumber, EqualityComparesValues)
{
    // Equality crosses kinds: 1, 1.0 and true compare equal.
    EXPECT_EQ(NSNumber(1), NSNumber(1.0));
    EXPECT_EQ(NSNumber(1), NSNumber::numberWithBool(true));
    EXPECT_EQ(NSNumber(9007199254740993LL), NSNumber(9007199254740993LL));
    // These two differ only past 2^53, where doubles would merge them, so integers are compared
    // exactly.
    EXPECT_NE(NSNumber(9007199254740993LL), NSNumber(9007199254740992LL));
    EXPECT_NE(NSNumber(2), NSNumber(2.5));
    // A default-constructed number reads 0.
    EXPECT_EQ(NSNumber().longLongValue(), 0);
}
