#pragma once
// A label. Setting `text` drops any attributed text (attributedText then reads back as the text in
// the label's font and colour); setting `attributedText` sets `text` to its plain string.

#include "ui/NSAttributedString.h"
#include "ui/UIView.h"

#include <optional>

class UILabel : public UIView {
public:
    std::string className() const override { return "UILabel"; }

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    NSAttributedString attributedText() const;
    void setAttributedText(const NSAttributedString& text);
    // Whether the text came as attributed text.
    bool hasAttributedText() const { return m_attributed.has_value(); }

    UIFont font() const { return m_font; }
    void setFont(UIFont font) { m_font = std::move(font); }
    UIColor textColor() const { return m_textColor; }
    void setTextColor(UIColor color) { m_textColor = color; }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; }
    // 0: as many lines as the text needs.
    long numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(long lines) { m_numberOfLines = lines; }
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode) { m_lineBreakMode = mode; }

    std::string visibleText() const override { return m_text; }
    // Struck-through runs are drawn between "~~" marks, as plain text can't strike them.
    std::string screenDescription() const override;
    // An estimate (no glyphs here): a wide character is one point size across, any other half;
    // lines wrap at the given width when the label may take more than one.
    CGSize sizeThatFits(CGSize size) const override;

protected:
    friend class UIView;
    UILabel() { setUserInteractionEnabled(false); }
    explicit UILabel(CGRect frame)
        : UIView(frame)
    {
        setUserInteractionEnabled(false);
    }

private:
    std::string m_text;
    std::optional<NSAttributedString> m_attributed;
    UIFont m_font { UIFont::systemFontOfSize(17) };
    UIColor m_textColor { UIColor::blackColor() };
    NSTextAlignment m_alignment { NSTextAlignmentNatural };
    long m_numberOfLines { 1 };
    NSLineBreakMode m_lineBreakMode { NSLineBreakByTruncatingTail };
};
