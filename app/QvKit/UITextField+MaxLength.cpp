#include "QvKit/UITextField+MaxLength.h"

#include "AppDelegate.h"
#include "QvKit/QvHud.h"
#include "ui/UITextField.h"
#include "ui/UTF16.h"
#include "ui/UIWindow.h"

#include <fmt/format.h>

namespace {

const char maxLengthKey = 0;

std::shared_ptr<UIView> firstSubviewOfWindow()
{
    auto delegate = AppDelegate::sharedDelegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (!window || window->subviews().empty())
        return nullptr;
    return window->subviews().front();
}

}

void UITextFieldMaxLength::setMaxLength(const std::shared_ptr<UITextField>& field, std::uint64_t maxLength)
{
    if (!field)
        return;
    // The check is attached once, with the first limit; later calls only replace the limit.
    bool attached = UITextFieldMaxLength::maxLength(*field).has_value();
    field->setAssociatedValue(&maxLengthKey, maxLength);
    if (attached)
        return;
    field->addTarget(field, [](const std::shared_ptr<UIControl>& sender) {
        actionEditChange(std::dynamic_pointer_cast<UITextField>(sender));
    }, UIControlEventEditingChanged);
}

std::optional<std::uint64_t> UITextFieldMaxLength::maxLength(const UITextField& field)
{
    if (auto* value = std::any_cast<std::uint64_t>(&field.associatedValue(&maxLengthKey)))
        return *value;
    return std::nullopt;
}

void UITextFieldMaxLength::actionEditChange(const std::shared_ptr<UITextField>& field)
{
    if (!field)
        return;
    auto limit = maxLength(*field);
    if (!limit)
        return;
    auto mode = field->textInputMode();
    if (mode && mode->primaryLanguage() == "zh-Hans") {
        auto marked = field->markedTextRange();
        // Still composing: the marked text is not the user's text yet.
        if (marked && field->positionFromPosition(marked->start, 0))
            return;
    }
    if (utf16Length(field->text()) <= *limit)
        return;
    // The message's "%d" takes the limit as a 32-bit integer.
    QvHud::toastMessage(fmt::format("输入长多不能超过{}", static_cast<int>(*limit)), firstSubviewOfWindow());
    // Cut at the last whole character within the limit: half a surrogate pair is no character.
    field->setText(utf16Prefix(field->text(), static_cast<std::size_t>(*limit)));
}
