#pragma once
// Positions and ranges in a text input, in UTF-16 units from the start of its text. An absent
// position or range (the platform's nil) is an empty optional.

#include <cstddef>
#include <string>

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

// What typing reaches (text fields, text views): the platform's key input with marked text.
// The device types, deletes and composes through it.
class UITextInput {
public:
    virtual ~UITextInput() = default;
    virtual bool hasText() const = 0;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void setMarkedText(const std::string& text) = 0;
    virtual void unmarkText() = 0;
};
