#pragma once

#include <string>

namespace merchant_service {

// MD5 of the UTF-8 bytes as 32 upper-case hex digits.
std::string md5Hex(const std::string& text);
// 32 hex digits from the system's random source; empty if it fails.
std::string randomToken();
// Equality that takes the same time wherever the texts differ.
bool sameSecret(const std::string& a, const std::string& b);

} // namespace merchant_service
