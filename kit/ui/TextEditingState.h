#pragma once
// The text of a text input and its marked (still composed) range, as typing changes them. The
// insertion point is always at the end of the text or of the marked range; every offset is in
// UTF-16 units.

#include "ui/UITextInput.h"

#include <optional>
#include <string>

class TextEditingState {
public:
    const std::string& text() const { return m_text; }
    // Replaces everything and ends any composition.
    void setText(std::string text);
    std::optional<UITextRange> markedRange() const { return m_marked; }

    // Each returns whether the text or the marked state changed.
    // Commits `text`: in place of the marked text when there is some, else at the end.
    bool insertText(const std::string& text);
    // Composes: `text` replaces the marked text (or is added at the end) and stays marked; an
    // empty `text` removes the marked text and ends the composition.
    bool setMarkedText(const std::string& text);
    // Keeps the marked text as typed and ends the composition.
    bool unmarkText();
    // Removes the character before the insertion point (a surrogate pair as one character).
    bool deleteBackward();

private:
    void replaceMarked(const std::string& text, bool keepMarked);

    std::string m_text;
    std::optional<UITextRange> m_marked;
};
