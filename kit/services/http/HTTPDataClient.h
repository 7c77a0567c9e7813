#pragma once
// Plain GET of bytes (images and other files), outside the JSON client. The transfer runs on a
// worker of its own; the completion always runs once, on the main queue, with the reply as it
// came: a transport error, or the final status, header fields and body. A download brings at
// most maximumDownloadLength() bytes and follows redirects only as HTTPRedirects::Safe allows;
// a redirect it may not follow is the reply.
//
// GETOnWorker hands the reply over on the transfer worker instead, which every download shares:
// its step only passes the bytes on (to a thread of its own for slow work) and returns what
// should then run on the main queue (or nothing). It touches no main-thread state.

#include "foundation/RunLoop.h"
#include "services/http/HTTPReply.h"

#include <cstddef>
#include <functional>
#include <string>

class HTTPDataClient {
public:
    using Completion = std::function<void(const HTTPReply& reply)>;
    using WorkerCompletion = std::function<RunLoop::Task(HTTPReply reply)>;

    static void GET(const std::string& URL, Completion completion, double timeoutInterval = 30);
    // The same GET, with the reply handed to `onWorker` on the transfer worker.
    static void GETOnWorker(const std::string& URL, WorkerCompletion onWorker, double timeoutInterval = 30);

    // The bound for the downloads started from now on; kMaximumDownloadLength unless set.
    // Any thread.
    static std::size_t maximumDownloadLength();
    static void setMaximumDownloadLength(std::size_t length);
};
