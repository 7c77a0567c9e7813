#pragma once
// Plain GET of bytes (images and other files), outside the JSON client. The transfer runs on a
// worker of its own; the completion always runs once, on the main queue, with the reply as it
// came: a transport error, or the final status, header fields and body.

#include "services/http/HTTPReply.h"

#include <functional>
#include <string>

class HTTPDataClient {
public:
    using Completion = std::function<void(const HTTPReply& reply)>;

    static void GET(const std::string& URL, Completion completion, double timeoutInterval = 30);
};
