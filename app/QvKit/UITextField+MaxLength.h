#pragma once
// A length limit on a text field, counted in UTF-16 units: an edit that makes the text longer
// shows the toast "输入长多不能超过%d" on the window's first subview and cuts the text back to
// the limit. Under the "zh-Hans" input mode nothing is checked while a composition is marked.
//
//   UITextFieldMaxLength::setMaxLength(field, 32);

#include <cstdint>
#include <memory>
#include <optional>

class UIControl;
class UITextField;

class UITextFieldMaxLength {
public:
    // Keeps the limit (a second call replaces it) and attaches the check to editing changes.
    static void setMaxLength(const std::shared_ptr<UITextField>& field, std::uint64_t maxLength);
    // Absent until setMaxLength.
    static std::optional<std::uint64_t> maxLength(const UITextField& field);
    // The check, run on every editing change of the field.
    static void actionEditChange(const std::shared_ptr<UITextField>& field);
};
