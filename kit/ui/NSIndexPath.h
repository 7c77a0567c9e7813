#pragma once
// A position in a table (section and row) or a collection (section and item): a value, ordered
// by section, then row.

#include <compare>
#include <string>

struct NSIndexPath {
    long section { 0 };
    long row { 0 };

    static NSIndexPath indexPathForRow(long row, long section) { return NSIndexPath { section, row }; }
    static NSIndexPath indexPathForItem(long item, long section) { return NSIndexPath { section, item }; }
    // A collection's name for the row.
    long item() const { return row; }

    auto operator<=>(const NSIndexPath&) const = default;
    std::string description() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};
