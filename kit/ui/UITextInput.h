#pragma once
// Positions and ranges in a text input, in UTF-16 units from the start of its text. An absent
// position or range (the platform's nil) is an empty optional.

#include <cstddef>

struct UITextPosition {
    std::size_t offset { 0 };
    bool operator==(const UITextPosition&) const = default;
};

struct UITextRange {
    UITextPosition start;
    UITextPosition end;
    bool isEmpty() const { return start == end; }
    bool operator==(const UITextRange&) const = default;
};
