/*
 * Holds either plain text or attributed text. It estimates a size by counting UTF-16 units as
 * half- or full-width advances, and marks struck-through runs with "~~".
 */
#include "ui/UILabel.h"

#include "ui/UTF16.h"

#include <algorithm>
#include <cmath>

void UILabel::setText(std::string text)
{
    m_text = std::move(text);
    m_attributed.reset();
    setNeedsDisplay();
}

NSAttributedString UILabel::attributedText() const
{
    if (m_attributed)
        return *m_attributed;
    // Without stored attributed text, one is built on each call from the text, font and colour.
    return NSAttributedString(m_text, { { NSFontAttributeName, m_font }, { NSForegroundColorAttributeName, m_textColor } });
}

void UILabel::setAttributedText(const NSAttributedString& text)
{
    m_attributed = text;
    m_text = text.string();
    setNeedsDisplay();
}

CGSize UILabel::sizeThatFits(CGSize size) const
{
    CGFloat point = m_font.pointSize;
    CGFloat lineSpacing = 0;
    if (m_attributed && m_attributed->length() > 0) {
        // Only the paragraph style at index 0 sets the line spacing.
        if (auto* value = m_attributed->attribute(NSParagraphStyleAttributeName, 0))
            lineSpacing = std::get<NSParagraphStyle>(*value).lineSpacing;
    }
    // A one-line label, or a width of 0 or less, never wraps.
    bool wraps = m_numberOfLines != 1 && size.width > 0;
    CGFloat widest = 0, line = 0;
    long lines = m_text.empty() ? 0 : 1;
    for (char16_t unit : utf8ToUtf16(m_text)) {
        if (unit == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        // Low surrogates are skipped, so a surrogate pair advances once, by its high unit.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        // With a 17-point font, "ab" measures 8.5 + 8.5 = 17, and a single CJK character also
        // measures 17.
        CGFloat advance = unit < 0x1100 ? point / 2 : point;
        // A character wider than the whole width still takes a line of its own, because a line
        // only breaks once something is on it.
        if (wraps && line + advance > size.width && line > 0) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += advance;
    }
    widest = std::max(widest, line);
    if (m_numberOfLines > 0)
        lines = std::min(lines, m_numberOfLines);
    CGFloat lineHeight = std::ceil(point * 1.2);
    // Three lines at 17 points are each ceil(20.4) = 21 high, so 63 plus two gaps of line spacing.
    CGFloat height = lines > 0 ? lines * lineHeight + (lines - 1) * lineSpacing : 0;
    return { std::ceil(widest), height };
}

std::string UILabel::screenDescription() const
{
    if (!m_attributed)
        return m_text;
    std::string out;
    for (const auto& run : m_attributed->runs()) {
        std::string part = utf16Substring(m_attributed->string(), run.range);
        auto style = run.attributes.find(NSStrikethroughStyleAttributeName);
        const long* struck = style == run.attributes.end() ? nullptr : std::get_if<long>(&style->second);
        out += struck && *struck != NSUnderlineStyleNone ? "~~" + part + "~~" : part;
    }
    return out;
}
