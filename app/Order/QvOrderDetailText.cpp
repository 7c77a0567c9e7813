/*
 * Formats and sets the texts of the order detail screens. The label helpers take strings built
 * here. `money` and `orderNumber` turn optional numbers into fixed formats. `leading` cuts a text
 * after a given number of UTF-8 characters. `optionalLine` and `setInformationBlock` build a block
 * from lines that each end in their own newline, so an absent line takes no space.
 */
#include "Order/QvOrderDetailText.h"

#include "Order/QvOrderValues.h"
#include "QvKit/UILabel+mutableString.h"

#include "ui/UILabel.h"
#include "ui/UTF16.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

void QvOrderDetailText::setPrefixed(UILabel& label, const std::string& prefix, const std::string& value, CGFloat fontSize)
{
    UIFont font = UIFont::systemFontOfSize(fontSize);
    // The colour split is given as the prefix's length in UTF-16 units, not bytes. For example,
    // "原单金额：" is 15 UTF-8 bytes but 5 units, so the grey ends exactly after the colon.
    UILabelMutableString::setLableString(label, prefix + value, prefixColor(), static_cast<int>(utf16Length(prefix)),
        font, valueColor(), font);
}

std::string QvOrderDetailText::money(const std::optional<NSNumber>& amount)
{
    char text[64];
    // Two decimals always, so 12.5 becomes "12.50". The 64-byte buffer holds any ordinary amount.
    std::snprintf(text, sizeof text, "%.2f", QvAmountValue(amount));
    return text;
}

std::string QvOrderDetailText::orderNumber(const std::optional<NSNumber>& orderId)
{
    char text[32];
    // PRId64 matches the 64-bit value QvOrderIdValue returns. A signed 64-bit number needs at most
    // 20 characters, so 32 bytes is enough.
    std::snprintf(text, sizeof text, "%" PRId64, QvOrderIdValue(orderId));
    return text;
}

std::string QvOrderDetailText::leading(const std::optional<std::string>& value, std::size_t characters)
{
    if (!value)
        return {};
    // By characters, not bytes: a time the service sends in full-width digits still cuts whole.
    std::size_t end = 0;
    for (std::size_t count = 0; end < value->size() && count < characters; ++count) {
        const unsigned char lead = static_cast<unsigned char>((*value)[end]);
        // The lead byte gives the character's byte width. For example, "a中b" cut at 3 characters
        // steps 1, 3 and 1 bytes, so end is 5.
        std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        end = std::min(value->size(), end + width);
    }
    return value->substr(0, end);
}

std::string QvOrderDetailText::optionalLine(const std::string& prefix, const std::optional<std::string>& value)
{
    // isPresent also rejects an empty string, so a value of "" drops the whole line, prefix
    // included.
    return isPresent(value) ? prefix + *value + "\n" : std::string {};
}

void QvOrderDetailText::setInformationBlock(UILabel& label, const std::vector<std::string>& lines)
{
    std::string joined;
    // Lines are joined with no separator: each line carries its own "\n".
    for (const auto& line : lines)
        joined += line;
    UILabelMutableString::setParagraph(label, joined, kInformationLineSpacing);
}
