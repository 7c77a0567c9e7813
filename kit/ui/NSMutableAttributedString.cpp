/*
 * Every edit runs clamp, then isolate, which makes the range whole pieces, then a change to pieces
 * [first, last), then merge, which drops empty pieces and joins equal neighbours.
 */
#include "ui/NSMutableAttributedString.h"

#include "ui/UTF16.h"

void NSMutableAttributedString::addAttribute(const std::string& name, const NSAttributeValue& value, NSRange range)
{
    addAttributes({ { name, value } }, range);
}

void NSMutableAttributedString::addAttributes(const NSAttributes& attributes, NSRange range)
{
    range = clamp(range);
    // A range starting at or past the end clamps to length 0: {12, 3} on 10 units becomes {10, 0}
    // and nothing changes.
    if (range.length == 0)
        return;
    auto [first, last] = isolate(range);
    for (std::size_t i = first; i < last; ++i) {
        for (auto& [name, value] : attributes)
            m_pieces[i].attributes.insert_or_assign(name, value);
    }
    merge();
}

void NSMutableAttributedString::setAttributes(const NSAttributes& attributes, NSRange range)
{
    range = clamp(range);
    if (range.length == 0)
        return;
    auto [first, last] = isolate(range);
    for (std::size_t i = first; i < last; ++i)
        m_pieces[i].attributes = attributes;
    merge();
}

void NSMutableAttributedString::removeAttribute(const std::string& name, NSRange range)
{
    range = clamp(range);
    if (range.length == 0)
        return;
    auto [first, last] = isolate(range);
    for (std::size_t i = first; i < last; ++i)
        m_pieces[i].attributes.erase(name);
    merge();
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& other)
{
    m_string += other.string();
    m_length += other.length();
    // The other string's runs are copied as pieces, and merge joins the last existing piece with
    // the first appended one when their attributes are equal.
    for (auto& run : other.runs())
        m_pieces.push_back({ run.range.length, run.attributes });
    merge();
}
