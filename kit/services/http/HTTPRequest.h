#pragma once
// A request as a plain value: what goes on the wire, fixed when it is made.

#include "services/http/HTTPHeaderFields.h"

#include <cstddef>
#include <string>

// What one reply may bring by default, counted both as it arrives and once inflated. A reply of
// the merchant's API is a few kilobytes; pictures are larger. Each client may set its own.
inline constexpr std::size_t kMaximumReplyLength = 4 * 1024 * 1024;
inline constexpr std::size_t kMaximumDownloadLength = 16 * 1024 * 1024;

// A download follows at most this many redirects in a row.
inline constexpr int kMaximumRedirects = 5;

enum class HTTPRedirects {
    // A 3xx reply is the reply: requests to the merchant's API never go anywhere else.
    None,
    // Followed, at most kMaximumRedirects in a row, to any http or https address except from
    // https to http and to an address that carries a user name or password; the credential
    // header fields are dropped whenever the origin (scheme, host and port) changes.
    Safe,
};

struct HTTPRequest {
    std::string HTTPMethod { "GET" };
    std::string URL;
    HTTPHeaderFields allHTTPHeaderFields;
    std::string HTTPBody;
    // The whole exchange, in seconds; connecting gets at most `connectTimeoutInterval` of it.
    double timeoutInterval { 30 };
    double connectTimeoutInterval { 10 };
    // An API request's bounds unless the request says otherwise.
    HTTPRedirects redirects { HTTPRedirects::None };
    std::size_t maximumBodyLength { kMaximumReplyLength };
    // A request that may change something on the server goes out at most once. The transfer
    // library sends a request again, unasked, when a kept-alive connection it reused turns out
    // closed before any reply came; but the server may have read and acted on the first one (or
    // a proxy may have passed it on), so such a request travels on a connection of its own,
    // opened for it and closed after it. Its failure is the reply; nothing sends it again.
    bool sendAtMostOnce { false };

    const std::string* valueForHTTPHeaderField(const std::string& field) const
    {
        auto it = allHTTPHeaderFields.find(field);
        return it == allHTTPHeaderFields.end() ? nullptr : &it->second;
    }
};
