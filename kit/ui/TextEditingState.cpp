/*
 * Keeps a text and its marked range as typing changes them. The first change after setText makes
 * the text well formed and caches its UTF-16 length; each change then edits only the end, cutting
 * at the marked text's start byte and appending, and adjusts the cached length by the units it
 * adds or removes.
 */
#include "ui/TextEditingState.h"

#include "ui/UTF16.h"

void TextEditingState::setText(std::string text)
{
    m_text = std::move(text);
    m_marked.reset();
    // No known length: the new text may be malformed, so the next change converts it first.
    m_units.reset();
}

std::size_t TextEditingState::utf16Length() const { return m_units ? *m_units : ::utf16Length(m_text); }

void TextEditingState::makeWellFormed()
{
    if (m_units)
        return;
    auto units = utf8ToUtf16(m_text);
    m_text = utf16ToUtf8(units);
    m_units = units.size();
}

void TextEditingState::replaceMarked(const std::string& text, bool keepMarked)
{
    makeWellFormed();
    const std::size_t startByte = m_marked ? m_markedStartByte : m_text.size();
    const std::size_t start = m_marked ? m_marked->start.offset : *m_units;
    // Only what is typed is converted: the text before it is already well formed.
    const auto inserted = utf8ToUtf16(text);
    // The marked text always runs to the end, so cutting at its start byte drops exactly that
    // text. E.g. "ab" with "é" marked (units 2 to 3): setMarkedText("") cuts back to "ab", 2
    // units, and ends the composition.
    m_text.resize(startByte);
    // The typed text goes through UTF-16 as well, so it too is made well formed.
    m_text += utf16ToUtf8(inserted);
    m_units = start + inserted.size();
    if (keepMarked && !inserted.empty()) {
        m_marked = UITextRange { { start }, { *m_units } };
        m_markedStartByte = startByte;
    } else {
        m_marked.reset();
    }
}

bool TextEditingState::insertText(const std::string& text)
{
    if (text.empty() && !m_marked)
        return false;
    replaceMarked(text, false);
    return true;
}

bool TextEditingState::setMarkedText(const std::string& text)
{
    if (text.empty() && !m_marked)
        return false;
    replaceMarked(text, true);
    return true;
}

bool TextEditingState::unmarkText()
{
    if (!m_marked)
        return false;
    m_marked.reset();
    return true;
}

bool TextEditingState::deleteBackward()
{
    makeWellFormed();
    // Inside a composition only marked text can be deleted.
    const std::size_t floor = m_marked ? m_marked->start.offset : 0;
    if (*m_units <= floor)
        return false;
    // The last character's first byte; a four-byte one is a surrogate pair, two units.
    std::size_t last = m_text.size() - 1;
    // Walks back over continuation bytes (10xxxxxx): "a😀" is 5 bytes, so last stops at 1 and 2
    // units go.
    while (last > 0 && (static_cast<unsigned char>(m_text[last]) & 0xC0) == 0x80)
        --last;
    const std::size_t remove = m_text.size() - last == 4 ? 2 : 1;
    m_text.resize(last);
    *m_units -= remove;
    if (m_marked) {
        m_marked->end.offset -= remove;
        if (m_marked->isEmpty())
            m_marked.reset();
    }
    return true;
}
