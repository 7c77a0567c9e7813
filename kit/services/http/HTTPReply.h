#pragma once
// What came back for one request, before validation: the transport's error, or the final
// status, header fields and body (after redirects).

#include "foundation/NSError.h"
#include "services/http/HTTPHeaderFields.h"

#include <string>

struct HTTPReply {
    NSErrorPtr transportError;
    std::string URL;
    long statusCode { 0 };
    HTTPHeaderFields allHeaderFields;
    std::string body;
};
