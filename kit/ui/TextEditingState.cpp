#include "ui/TextEditingState.h"

#include "ui/UTF16.h"

void TextEditingState::setText(std::string text)
{
    m_text = std::move(text);
    m_marked.reset();
}

void TextEditingState::replaceMarked(const std::string& text, bool keepMarked)
{
    auto units = utf8ToUtf16(m_text);
    std::size_t start = m_marked ? m_marked->start.offset : units.size();
    std::size_t end = m_marked ? m_marked->end.offset : units.size();
    auto inserted = utf8ToUtf16(text);
    units = units.substr(0, start) + inserted + units.substr(end);
    m_text = utf16ToUtf8(units);
    if (keepMarked && !inserted.empty())
        m_marked = UITextRange { { start }, { start + inserted.size() } };
    else
        m_marked.reset();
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
    auto units = utf8ToUtf16(m_text);
    std::size_t end = m_marked ? m_marked->end.offset : units.size();
    std::size_t floor = m_marked ? m_marked->start.offset : 0;
    if (end <= floor)
        return false;
    std::size_t remove = 1;
    if (end - floor >= 2 && units[end - 1] >= 0xDC00 && units[end - 1] <= 0xDFFF && units[end - 2] >= 0xD800
        && units[end - 2] <= 0xDBFF)
        remove = 2;
    units.erase(end - remove, remove);
    m_text = utf16ToUtf8(units);
    if (m_marked) {
        m_marked->end.offset -= remove;
        if (m_marked->isEmpty())
            m_marked.reset();
    }
    return true;
}
