/*
 * Converts between UTF-8 and UTF-16 and measures or slices UTF-8 text by UTF-16 code unit.
 * Malformed UTF-8 decodes to U+FFFD one byte at a time, and unpaired surrogates are dropped when
 * going back to UTF-8.
 */
#include "ui/UTF16.h"

#include <algorithm>

namespace {

// Decodes one code point at `i` and advances; a malformed sequence yields U+FFFD and one byte.
char32_t decodeOne(const std::string& s, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    std::size_t need = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // Example: the bytes E2 82 at the end of the string give need = 2 with 0 + 2 >= 2, so the
    // result is U+FFFD. The lone 82 then yields a second U+FFFD.
    if (i + need >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t minimum[] = { 0, 0x80, 0x800, 0x10000 };
    // Rejects overlong forms (a value below the minimum for its length), values past U+10FFFF and
    // surrogate values, each consuming only the lead byte.
    if (cp < minimum[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += need + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = decodeOne(text, i);
        // Example: U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and
        // the low unit is 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate without a following low one is skipped on its own.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            }
            continue;
        }
        // A low surrogate reached here had no high surrogate before it, so it is dropped.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        appendUtf8(out, unit);
    }
    return out;
}

std::size_t utf16Length(const std::string& text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();)
        length += decodeOne(text, i) >= 0x10000 ? 2 : 1;
    return length;
}

std::string utf16Substring(const std::string& text, NSRange range)
{
    auto units = utf8ToUtf16(text);
    // Out-of-range values are clamped. Example: {5, 10} on 3 units gives start 3 and length 0,
    // which is an empty string.
    std::size_t start = std::min(range.location, units.size());
    std::size_t length = std::min(range.length, units.size() - start);
    // A range that splits a surrogate pair leaves a lone surrogate, which utf16ToUtf8 drops.
    return utf16ToUtf8(units.substr(start, length));
}

std::string utf16Prefix(const std::string& text, std::size_t count)
{
    return utf16Substring(text, { 0, count });
}
