/*
 * Carries out the text view's editing on a shared TextEditingState: each device edit reports
 * whether the text changed, and edited() turns a change into a redraw mark and a text-did-change
 * notification, while text set from code only redraws. An attributed copy stands in for the plain
 * text until typing clears it. Focus moves through UIKeyboard, and giving it up ends any
 * composition first.
 */
#include "ui/UITextView.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/UIKeyboard.h"

void UITextView::setText(std::string text)
{
    m_editing.setText(std::move(text));
    // Plain text from code drops any attributed copy, so attributedText is rebuilt from the view's
    // font and colour.
    m_attributed.reset();
    setNeedsDisplay();
}

NSAttributedString UITextView::attributedText() const
{
    if (m_attributed)
        return *m_attributed;
    return NSAttributedString(m_editing.text(),
        { { NSFontAttributeName, m_font }, { NSForegroundColorAttributeName, m_textColor } });
}

void UITextView::setAttributedText(const NSAttributedString& text)
{
    m_editing.setText(text.string());
    m_attributed = text;
    setNeedsDisplay();
}

void UITextView::setEditable(bool editable)
{
    m_editable = editable;
    // Losing editability also drops the keyboard focus; resignFirstResponder does nothing when the
    // view does not hold it.
    if (!editable)
        resignFirstResponder();
}

void UITextView::edited(bool changed)
{
    if (!changed)
        return;
    // Typing writes plain text in the view's own font and colour.
    m_attributed.reset();
    setNeedsDisplay();
    auto self = std::static_pointer_cast<UITextView>(shared_from_this());
    NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, self);
}

void UITextView::insertText(const std::string& text) { edited(m_editing.insertText(text)); }

void UITextView::deleteBackward() { edited(m_editing.deleteBackward()); }

void UITextView::setMarkedText(const std::string& text) { edited(m_editing.setMarkedText(text)); }

void UITextView::unmarkText() { edited(m_editing.unmarkText()); }

bool UITextView::isFirstResponder() const { return UIView::currentFirstResponder().get() == this; }

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!m_editable)
        return false;
    UIKeyboard::moveFocus(std::static_pointer_cast<UIView>(shared_from_this()));
    return true;
}

bool UITextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    // The composition is committed on m_editing directly rather than through unmarkText(), so
    // giving up the focus posts no change notification.
    m_editing.unmarkText();
    UIKeyboard::dropFocus(*this);
    return true;
}

bool UITextView::handleTap()
{
    becomeFirstResponder();
    // Only an editable view claims the tap; a read-only one lets it go on to the gesture
    // recognizers.
    return m_editable;
}

void UITextView::didMoveToSuperview()
{
    // Leaving the tree gives up the focus, so a detached view does not stay first responder.
    if (!superview())
        resignFirstResponder();
}

std::string UITextView::screenDescription() const
{
    std::string shown;
    for (char c : m_editing.text()) {
        if (c == '\n')
            shown += " ⏎ ";
        else
            shown += c;
    }
    std::string name = accessibilityIdentifier().empty() ? "" : accessibilityIdentifier() + ": ";
    return "[" + name + shown + "]";
}
