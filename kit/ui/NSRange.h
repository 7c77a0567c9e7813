#pragma once
// A range of UTF-16 code units, as the platform counts text.

#include <cstddef>
#include <limits>

struct NSRange {
    std::size_t location { 0 };
    std::size_t length { 0 };
    std::size_t end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};
inline constexpr std::size_t NSNotFound = std::numeric_limits<std::size_t>::max();
inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return { location, length }; }
