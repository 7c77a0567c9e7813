#pragma once
// Attributed text that can be changed. Ranges are UTF-16 units; a range that reaches past the end
// is cut at the end, so a caller's off-by-some count never corrupts the text.

#include "ui/NSAttributedString.h"

class NSMutableAttributedString : public NSAttributedString {
public:
    NSMutableAttributedString() = default;
    explicit NSMutableAttributedString(std::string string, const NSAttributes& attributes = {})
        : NSAttributedString(std::move(string), attributes)
    {
    }
    explicit NSMutableAttributedString(const NSAttributedString& other)
        : NSAttributedString(other)
    {
    }

    void addAttribute(const std::string& name, const NSAttributeValue& value, NSRange range);
    void addAttributes(const NSAttributes& attributes, NSRange range);
    void setAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(const std::string& name, NSRange range);
    void appendAttributedString(const NSAttributedString& other);
};
