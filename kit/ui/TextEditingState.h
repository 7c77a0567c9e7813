#pragma once
// The text of a text input and its marked (still composed) range, as typing changes them. The
// insertion point is always at the end of the text or of the marked range; every offset is in
// UTF-16 units.
//
// The marked range, when there is one, always runs to the end of the text, so each change
// touches only the end: typing a character costs the same however long the text already is.

#include "ui/UITextInput.h"

#include <cstddef>
#include <optional>
#include <string>

class TextEditingState {
public:
    const std::string& text() const { return m_text; }
    // Replaces everything and ends any composition.
    void setText(std::string text);
    std::optional<UITextRange> markedRange() const { return m_marked; }
    // The text's length in UTF-16 units.
    std::size_t utf16Length() const;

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
    // Text set from code may hold malformed UTF-8; typing works on its well-formed form (each
    // bad byte a U+FFFD), made once before the first change.
    void makeWellFormed();

    std::string m_text;
    std::optional<UITextRange> m_marked;
    // Where the marked text starts in m_text's bytes.
    std::size_t m_markedStartByte { 0 };
    // m_text's length in UTF-16 units, once it is known to be well formed.
    std::optional<std::size_t> m_units { 0 };
};
