/*
 * Trims ASCII whitespace at both ends and lowercases A-Z, each into a new string.
 */
#include "foundation/TextHelpers.h"

namespace {
constexpr std::string_view kTrimmedWhitespace = " \t\r\n";
}

std::string trimmedWhitespace(std::string_view text)
{
    auto first = text.find_first_not_of(kTrimmedWhitespace);
    if (first == std::string_view::npos)
        return {};
    // For " ab " the first kept index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are
    // kept.
    return std::string(text.substr(first, text.find_last_not_of(kTrimmedWhitespace) - first + 1));
}

std::string lowercasedAscii(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}
