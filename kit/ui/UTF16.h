#pragma once
// Text lengths and positions as the platform counts them: in UTF-16 code units. The kit keeps
// text as UTF-8; these helpers convert at the edges. Malformed UTF-8 counts as U+FFFD per bad byte.

#include "ui/NSRange.h"

#include <cstddef>
#include <string>

std::u16string utf8ToUtf16(const std::string& text);
// A lone surrogate (half of a character) has no UTF-8 form and is dropped.
std::string utf16ToUtf8(const std::u16string& text);

// The platform's `length` of a text.
std::size_t utf16Length(const std::string& text);
// The characters of `range` (clamped to the text). A range that cuts a surrogate pair in two
// leaves that half out rather than producing broken text.
std::string utf16Substring(const std::string& text, NSRange range);
// The first `count` UTF-16 units (`substringToIndex:`), with the same rule for a cut pair.
std::string utf16Prefix(const std::string& text, std::size_t count);
