/*
 * Builds attributed label texts: prefixed splits a text into a prefix style and a rest style for
 * the two setters that share it, strike lays a single black strikethrough over a range, and each
 * public call ends by setting the finished string on the label. Nothing is kept between calls.
 */
#include "QvKit/UILabel+mutableString.h"

#include "ui/NSMutableAttributedString.h"
#include "ui/UILabel.h"

#include <algorithm>

namespace {

NSMutableAttributedString prefixed(const std::string& text, UIColor preTextColor, int preTextCount,
    const UIFont& preTextFont, UIColor textColor, const UIFont& textFont)
{
    NSMutableAttributedString string(text);
    std::size_t length = string.length();
    // Clamps the count to the text: -3 gives 0 (all text in the second style), and 10 on a 4-unit
    // text gives 4 (all in the prefix style), so length - n below never wraps.
    std::size_t n = std::min(static_cast<std::size_t>(std::max(preTextCount, 0)), length);
    string.addAttribute(NSForegroundColorAttributeName, preTextColor, NSMakeRange(0, n));
    string.addAttribute(NSForegroundColorAttributeName, textColor, NSMakeRange(n, length - n));
    string.addAttribute(NSFontAttributeName, preTextFont, NSMakeRange(0, n));
    string.addAttribute(NSFontAttributeName, textFont, NSMakeRange(n, length - n));
    return string;
}

void strike(NSMutableAttributedString& string, NSRange range)
{
    string.addAttribute(NSStrikethroughStyleAttributeName, static_cast<long>(NSUnderlineStyleSingle), range);
    string.addAttribute(NSStrikethroughColorAttributeName, UIColor::blackColor(), range);
}

}

void UILabelMutableString::setLableString(UILabel& label, const std::string& text, UIColor preTextColor, int preTextCount,
    const UIFont& preTextFont, UIColor textColor, const UIFont& textFont)
{
    label.setAttributedText(prefixed(text, preTextColor, preTextCount, preTextFont, textColor, textFont));
}

void UILabelMutableString::setTailStrikeString(UILabel& label, const std::string& text, UIColor preTextColor,
    int preTextCount, const UIFont& preTextFont, UIColor textColor, const UIFont& textFont)
{
    // The strike goes over the two-part colouring, so the first five units keep their prefix or
    // text colour and gain the line.
    auto string = prefixed(text, preTextColor, preTextCount, preTextFont, textColor, textFont);
    // A shorter text is struck through as far as it goes.
    strike(string, NSMakeRange(0, 5));
    label.setAttributedText(string);
}

void UILabelMutableString::setTailStrikeString(UILabel& label, const std::string& text, UIColor textColor, const UIFont& textFont)
{
    NSMutableAttributedString string(text);
    NSRange all = NSMakeRange(0, string.length());
    string.addAttribute(NSForegroundColorAttributeName, textColor, all);
    string.addAttribute(NSFontAttributeName, textFont, all);
    strike(string, all);
    label.setAttributedText(string);
}

void UILabelMutableString::setParagraph(UILabel& label, const std::string& text, int lineSpacing)
{
    NSMutableAttributedString string(text);
    // A fresh style: only line spacing is set, and every other paragraph setting keeps its
    // default.
    NSParagraphStyle style;
    style.lineSpacing = lineSpacing;
    string.addAttribute(NSParagraphStyleAttributeName, style, NSMakeRange(0, string.length()));
    label.setAttributedText(string);
}
