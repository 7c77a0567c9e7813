#pragma once
// Header fields of a request or a reply: names compare without regard to case, as HTTP wants.

#include <map>
#include <string>
#include <strings.h>

struct HTTPHeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

using HTTPHeaderFields = std::map<std::string, std::string, HTTPHeaderNameLess>;
