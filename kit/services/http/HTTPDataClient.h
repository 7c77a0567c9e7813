#pragma once
// Plain GET of bytes (images and other files), outside the JSON client. The transfer runs on a
// worker of its own; the completion always runs once, on the main queue, with the reply as it
// came: a transport error, or the final status, header fields and body. A download brings at
// most kMaximumDownloadLength bytes and follows redirects only as HTTPRedirects::SecureOrSameOrigin
// allows; a redirect it may not follow is the reply.
//
// Work that must stay off the main queue (reading a cached file, decoding bytes) runs on the
// same worker: the worker step returns what should then run on the main queue (or nothing).
// The worker step touches no main-thread state; it hands its results over in what it returns.
//
//   HTTPDataClient::performOnWorker([path] {
//       auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
//       return RunLoop::Task([bytes] { show(bytes); });
//   });

#include "foundation/RunLoop.h"
#include "services/http/HTTPReply.h"

#include <functional>
#include <string>

class HTTPDataClient {
public:
    using Completion = std::function<void(const HTTPReply& reply)>;
    using WorkerTask = std::function<RunLoop::Task()>;
    using WorkerCompletion = std::function<RunLoop::Task(HTTPReply reply)>;

    static void GET(const std::string& URL, Completion completion, double timeoutInterval = 30);
    // The same GET, with the reply handed to `onWorker` on the worker.
    static void GETOnWorker(const std::string& URL, WorkerCompletion onWorker, double timeoutInterval = 30);

    static void performOnWorker(WorkerTask task);
};
