#pragma once
// Small text steps on ASCII, as protocols, file formats and typed commands use it: other bytes
// (UTF-8 text included) pass as they are.

#include <string>
#include <string_view>

// Without the spaces, tabs and line breaks at either end.
std::string trimmedWhitespace(std::string_view text);
// With A-Z as a-z.
std::string lowercasedAscii(std::string_view text);
