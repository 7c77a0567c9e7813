/*
 * Reads text as a boolean for dictionary values, after skipping leading spaces, tabs and line
 * breaks.
 */
#include "services/model/ModelValueTraits.h"

bool model_detail::boolFromText(const std::string& text)
{
    auto start = text.find_first_not_of(" \t\n\r");
    // Empty or all-whitespace text is false.
    if (start == std::string::npos)
        return false;
    char first = text[start];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't')
        return true;
    auto number = NSNumber::fromString(text.substr(start));
    return number && number->boolValue();
}
