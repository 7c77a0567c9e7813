/*
 * Tests depth-bounded JSON. parseBoundedJson refuses text nested beyond kJsonNestingBound before
 * parsing it and says so through a flag. jsonNestsWithinBound measures a value already built. Text
 * depth counts brackets and braces outside strings, minding escapes. A value's depth is its
 * deepest branch.
 */
#include "foundation/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nestedArrays(std::size_t depth, const std::string& inside = "")
{
    // For example, depth 3 with nothing inside gives "[[[]]]".
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST(BoundedJson, TextDeeperThanTheBoundIsRefusedBeforeParsing)
{
    const std::size_t bound = kJsonNestingBound;
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
        bool tooDeep;
    };
    // An object counts as one level, so bound - 1 arrays around an object sit at the bound. In the
    // escaped-backslash case the string ends before the arrays, which with the outer array reach
    // bound + 1. A stray ']' first is not flagged as too deep, though bound + 1 levels follow.
    const Case cases[] = {
        { "arrays at the bound", nestedArrays(bound), true, false },
        { "arrays one past the bound", nestedArrays(bound + 1), false, true },
        { "thirty thousand levels", nestedArrays(30000), false, true },
        { "objects one past the bound", std::string(bound, '[') + R"({"a":1})" + std::string(bound, ']'), false, true },
        { "an object at the bound", std::string(bound - 1, '[') + R"({"a":"x"})" + std::string(bound - 1, ']'), true, false },
        { "brackets inside a string do not count", R"({"text":")" + std::string(30000, '[') + R"("})", true, false },
        { "an escaped quote keeps the string open", R"({"text":"\")" + std::string(30000, '{') + R"("})", true, false },
        { "an escaped backslash closes it", R"(["\\",)" + nestedArrays(bound) + "]", false, true },
        { "deep but unclosed", std::string(30000, '['), false, true },
        { "shallow but unclosed", std::string(10, '['), false, false },
        { "closing before opening", "]" + nestedArrays(bound + 1), false, false },
        { "not JSON at all", "<html>error</html>", false, false },
        { "a scalar", "42", true, false },
    };
    for (const auto& c : cases) {
        // The flag starts at the opposite of the expected value, so the check shows that
        // parseBoundedJson writes it in each case.
        bool tooDeep = !c.tooDeep;
        auto value = parseBoundedJson(c.text, &tooDeep);
        EXPECT_EQ(!value.is_discarded(), c.parsed) << c.name;
        EXPECT_EQ(tooDeep, c.tooDeep) << c.name;
    }
}

// Builds by moving, so that making the value walks nothing recursively.
nlohmann::json nestedValue(std::size_t depth)
{
    // Built from the inside out: even steps wrap the value in an object, odd steps in an array.
    // Depth 0 is the bare number.
    nlohmann::json value = 1;
    for (std::size_t i = 0; i < depth; ++i) {
        nlohmann::json outer = i % 2 ? nlohmann::json::array() : nlohmann::json::object();
        if (outer.is_array())
            outer.push_back(std::move(value));
        else
            outer["k"] = std::move(value);
        value = std::move(outer);
    }
    return value;
}

TEST(BoundedJson, ValuesAlreadyMadeAreMeasuredWithoutRecursion)
{
    // Depth 0 and the bound itself are within; one level more is not.
    const std::pair<std::size_t, bool> cases[] = { { 0, true }, { 1, true }, { kJsonNestingBound, true },
        { kJsonNestingBound + 1, false }, { 30000, false } };
    for (const auto& [depth, within] : cases)
        EXPECT_EQ(jsonNestsWithinBound(nestedValue(depth)), within) << depth;

    // Depth is the deepest branch, not the number of values.
    nlohmann::json wide = nlohmann::json::array();
    // A thousand arrays of two inside one array: 3001 values, but only two levels deep.
    for (int i = 0; i < 1000; ++i)
        wide.push_back(nlohmann::json::array({ 1, 2 }));
    EXPECT_TRUE(jsonNestsWithinBound(wide));
}

} // namespace
