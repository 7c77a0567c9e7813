/*
 * Keeps the text and editing state in m_editing. Each editing call reports whether it changed
 * anything, and only then does edited redraw and send editing-changed. setText redraws without
 * sending any event. Focus moves through UIKeyboard, with editing-did-begin and editing-did-end
 * events. Display shows the placeholder when there is no text and one bullet per character when
 * the field is secure.
 */
#include "ui/UITextField.h"

#include "ui/UIKeyboard.h"
#include "ui/UTF16.h"

void UITextField::setText(std::string text)
{
    m_editing.setText(std::move(text));
    setNeedsDisplay();
}

void UITextField::edited(bool changed)
{
    // An edit that changed nothing sends no event and causes no redraw.
    if (!changed)
        return;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
}

void UITextField::insertText(const std::string& text) { edited(m_editing.insertText(text)); }

void UITextField::deleteBackward() { edited(m_editing.deleteBackward()); }

void UITextField::setMarkedText(const std::string& text) { edited(m_editing.setMarkedText(text)); }

void UITextField::unmarkText() { edited(m_editing.unmarkText()); }

std::optional<UITextPosition> UITextField::positionFromPosition(const std::optional<UITextPosition>& position,
    long offset) const
{
    if (!position)
        return std::nullopt;
    // Offsets count UTF-16 units, and the valid range includes the end. Example: with length 5,
    // position 3 plus 3 gives 6, which is out of range, so nullopt.
    long target = static_cast<long>(position->offset) + offset;
    if (target < 0 || static_cast<std::size_t>(target) > m_editing.utf16Length())
        return std::nullopt;
    return UITextPosition { static_cast<std::size_t>(target) };
}

bool UITextField::isFirstResponder() const { return UIView::currentFirstResponder().get() == this; }

bool UITextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    // A disabled field refuses focus.
    if (!isEnabled())
        return false;
    auto self = std::static_pointer_cast<UITextField>(shared_from_this());
    UIKeyboard::moveFocus(self);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    return true;
}

bool UITextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    // Keeps the field alive while focus drops and the actions run. Marked text is unmarked before
    // focus leaves, with no editing-changed event.
    auto self = shared_from_this();
    m_editing.unmarkText();
    UIKeyboard::dropFocus(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    return true;
}

bool UITextField::handleTap()
{
    // A disabled field still claims the tap.
    if (!isEnabled())
        return true;
    // Focus comes before touch-up-inside, so the action sees the field already editing.
    becomeFirstResponder();
    sendActionsForControlEvents(UIControlEventTouchUpInside);
    return true;
}

void UITextField::didMoveToSuperview()
{
    // A field that leaves the screen takes the keyboard with it.
    if (!superview())
        resignFirstResponder();
}

std::string UITextField::visibleText() const
{
    if (m_editing.text().empty())
        return m_placeholder;
    if (!m_secure)
        return m_editing.text();
    std::string bullets;
    for (unsigned char byte : m_editing.text()) {
        // One bullet per UTF-8 character: continuation bytes (10xxxxxx) are skipped, so the
        // two-byte "é" shows one bullet.
        if ((byte & 0xC0) != 0x80)
            bullets += "\u2022";
    }
    return bullets;
}

std::string UITextField::screenDescription() const
{
    // Wrapping the placeholder in parentheses tells it apart from typed text. With identifier
    // "name", no text and placeholder "Name", this gives "[name: (Name)]".
    std::string shown = m_editing.text().empty() ? "(" + m_placeholder + ")" : visibleText();
    std::string name = accessibilityIdentifier().empty() ? "" : accessibilityIdentifier() + ": ";
    return "[" + name + shown + "]";
}
