#pragma once
// A multi-line text view. The device types through insertText / deleteBackward and composes
// through setMarkedText / unmarkText; each change of the text posts
// UITextViewTextDidChangeNotification with the view as object. Setting the text from code posts
// nothing. Only an editable view takes the keyboard focus.

#include "ui/NSAttributedString.h"
#include "ui/TextEditingState.h"
#include "ui/UIScrollView.h"
#include "ui/UITextInput.h"

#include <optional>

class UITextView : public UIScrollView, public UITextInput {
public:
    std::string className() const override { return "UITextView"; }

    const std::string& text() const { return m_editing.text(); }
    // Virtual: a subclass may follow every change made from code.
    virtual void setText(std::string text);
    NSAttributedString attributedText() const;
    void setAttributedText(const NSAttributedString& text);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    UIFont font() const { return m_font; }
    void setFont(UIFont font) { m_font = std::move(font); }
    UIColor textColor() const { return m_textColor; }
    void setTextColor(UIColor color) { m_textColor = color; }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; }

    // Typing.
    bool hasText() const override { return !m_editing.text().empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    void unmarkText() override;
    std::optional<UITextRange> markedTextRange() const { return m_editing.markedRange(); }

    bool isFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool handleTap() override;

    std::string visibleText() const override { return m_editing.text(); }
    // Boxed like a field, under its outlet name, its lines joined by " ⏎ ": "[salerMessage: text]".
    std::string screenDescription() const override;

protected:
    friend class UIView;
    using UIScrollView::UIScrollView;
    void didMoveToSuperview() override;

private:
    void edited(bool changed);

    TextEditingState m_editing;
    std::optional<NSAttributedString> m_attributed;
    bool m_editable { true };
    UIFont m_font { UIFont::systemFontOfSize(12) };
    UIColor m_textColor { UIColor::blackColor() };
    NSTextAlignment m_alignment { NSTextAlignmentNatural };
};
