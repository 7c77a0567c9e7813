#pragma once
// Label texts with a coloured and sized prefix, struck-through text and line spacing. Each call
// builds a new attributed text from the text and sets it on the label. Counts and ranges are
// UTF-16 units; a prefix count outside 0 to the text's length is taken as the nearest end.
//
//   UILabelMutableString::setLableString(label, "订单号：" + code, UIColor::rgb(149, 149, 149),
//       static_cast<int>(utf16Length("订单号：")), UIFont::systemFontOfSize(14), UIColor::rgb(56, 56, 56),
//       UIFont::systemFontOfSize(14));

#include "ui/UIColor.h"

#include <memory>
#include <string>

class UILabel;

class UILabelMutableString {
public:
    // The first preTextCount units in the prefix colour and font, the rest in the others.
    static void setLableString(UILabel& label, const std::string& text, UIColor preTextColor, int preTextCount,
        const UIFont& preTextFont, UIColor textColor, const UIFont& textFont);
    // As setLableString, then the first five units struck through (single line, black).
    static void setTailStrikeString(UILabel& label, const std::string& text, UIColor preTextColor, int preTextCount,
        const UIFont& preTextFont, UIColor textColor, const UIFont& textFont);
    // The whole text in one colour and font, struck through (single line, black).
    static void setTailStrikeString(UILabel& label, const std::string& text, UIColor textColor, const UIFont& textFont);
    // Line spacing in points over the whole text; the label's own font and colour apply.
    static void setParagraph(UILabel& label, const std::string& text, int lineSpacing);
};
