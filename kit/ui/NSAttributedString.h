#pragma once
// Text with attributes over ranges. Every length, index and range counts UTF-16 code units, as
// the platform does; the text itself is kept as UTF-8. Runs are kept merged, so two strings with
// the same text and the same attributes per unit compare equal.

#include "ui/NSParagraphStyle.h"
#include "ui/NSRange.h"
#include "ui/UIColor.h"

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Colours, fonts, numbers (styles) and paragraph styles.
using NSAttributeValue = std::variant<UIColor, UIFont, long, NSParagraphStyle>;
using NSAttributes = std::map<std::string, NSAttributeValue>;

inline const std::string NSFontAttributeName = "NSFont";
inline const std::string NSForegroundColorAttributeName = "NSColor";
inline const std::string NSBackgroundColorAttributeName = "NSBackgroundColor";
inline const std::string NSParagraphStyleAttributeName = "NSParagraphStyle";
inline const std::string NSStrikethroughStyleAttributeName = "NSStrikethrough";
inline const std::string NSStrikethroughColorAttributeName = "NSStrikethroughColor";
inline const std::string NSUnderlineStyleAttributeName = "NSUnderline";

enum NSUnderlineStyle : long {
    NSUnderlineStyleNone = 0,
    NSUnderlineStyleSingle = 1,
};

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(std::string string, const NSAttributes& attributes = {});

    const std::string& string() const { return m_string; }
    std::size_t length() const { return m_length; }

    // The attributes at `index`; `effectiveRange`, when given, receives the run they cover.
    // An index at or past the end gives no attributes and an empty range at the end.
    NSAttributes attributesAtIndex(std::size_t index, NSRange* effectiveRange = nullptr) const;
    // One attribute at `index`, or nullptr.
    const NSAttributeValue* attribute(const std::string& name, std::size_t index, NSRange* effectiveRange = nullptr) const;

    struct Run {
        NSRange range;
        NSAttributes attributes;
    };
    // The runs of equal attributes in text order.
    std::vector<Run> runs() const;

    bool operator==(const NSAttributedString&) const = default;

protected:
    struct Piece {
        std::size_t length { 0 };
        NSAttributes attributes;
        bool operator==(const Piece&) const = default;
    };
    // Splits the pieces so that `range` starts and ends on piece boundaries; returns the indices
    // of the first piece inside and one past the last.
    std::pair<std::size_t, std::size_t> isolate(NSRange range);
    void merge();
    NSRange clamp(NSRange range) const;

    std::string m_string;
    std::size_t m_length { 0 };
    std::vector<Piece> m_pieces;
};
