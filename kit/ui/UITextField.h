#pragma once
// A one-line text field. The device types through insertText / deleteBackward and composes
// through setMarkedText / unmarkText: each change of the text sends editing-changed. Setting the
// text from code sends nothing and ends any composition. Taking and giving up the keyboard focus
// send editing-did-begin and editing-did-end.
//
// The composition test of the platform reads:
//     auto marked = field->markedTextRange();
//     bool composing = marked && field->positionFromPosition(marked->start, 0);

#include "ui/NSParagraphStyle.h"
#include "ui/TextEditingState.h"
#include "ui/UIControl.h"
#include "ui/UITextInput.h"
#include "ui/UITextInputMode.h"

#include <optional>

enum UIKeyboardType : long {
    UIKeyboardTypeDefault = 0,
    UIKeyboardTypeASCIICapable = 1,
    UIKeyboardTypeNumbersAndPunctuation = 2,
    UIKeyboardTypeURL = 3,
    UIKeyboardTypeNumberPad = 4,
    UIKeyboardTypePhonePad = 5,
    UIKeyboardTypeNamePhonePad = 6,
    UIKeyboardTypeEmailAddress = 7,
    UIKeyboardTypeDecimalPad = 8,
};

class UITextField : public UIControl, public UITextInput {
public:
    std::string className() const override { return "UITextField"; }

    const std::string& text() const { return m_editing.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    UIFont font() const { return m_font; }
    void setFont(UIFont font) { m_font = std::move(font); }
    UIColor textColor() const { return m_textColor; }
    void setTextColor(UIColor color) { m_textColor = color; }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; }
    UIKeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(UIKeyboardType type) { m_keyboardType = type; }

    // Typing.
    bool hasText() const override { return !m_editing.text().empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    void unmarkText() override;
    std::optional<UITextRange> markedTextRange() const { return m_editing.markedRange(); }
    // The position `offset` units from `position`, or none when that falls outside the text.
    std::optional<UITextPosition> positionFromPosition(const std::optional<UITextPosition>& position, long offset) const;
    std::shared_ptr<UITextInputMode> textInputMode() const { return UITextInputMode::currentInputMode(); }

    // The keyboard focus; a disabled field does not take it.
    bool isFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // A tap focuses the field.
    bool handleTap() override;

    // The text (a secure one as bullets), or the placeholder while the text is empty.
    std::string visibleText() const override;
    // In brackets, after the field's outlet name: "[ibInputPassword: •••]", "[(placeholder)]".
    std::string screenDescription() const override;

protected:
    friend class UIView;
    using UIControl::UIControl;
    void didMoveToSuperview() override;

private:
    void edited(bool changed);

    TextEditingState m_editing;
    std::string m_placeholder;
    bool m_secure { false };
    UIFont m_font { UIFont::systemFontOfSize(17) };
    UIColor m_textColor { UIColor::blackColor() };
    NSTextAlignment m_alignment { NSTextAlignmentNatural };
    UIKeyboardType m_keyboardType { UIKeyboardTypeDefault };
};
