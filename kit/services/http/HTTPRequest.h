#pragma once
// A request as a plain value: what goes on the wire, fixed when it is made.

#include "services/http/HTTPHeaderFields.h"

#include <string>

struct HTTPRequest {
    std::string HTTPMethod { "GET" };
    std::string URL;
    HTTPHeaderFields allHTTPHeaderFields;
    std::string HTTPBody;
    // The whole exchange, in seconds; connecting gets at most `connectTimeoutInterval` of it.
    double timeoutInterval { 30 };
    double connectTimeoutInterval { 10 };

    const std::string* valueForHTTPHeaderField(const std::string& field) const
    {
        auto it = allHTTPHeaderFields.find(field);
        return it == allHTTPHeaderFields.end() ? nullptr : &it->second;
    }
};
