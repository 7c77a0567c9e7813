#include "services/http/HTTPDataClient.h"

#include "services/http/CurlSession.h"

#include <atomic>

namespace {

// One worker for the whole process. A transfer may still be running when the process ends: the
// end of the process stops and joins the worker (KitShutdown) before anything it uses is gone,
// and the session itself is never destroyed, so no order of the statics' teardown matters.
CurlSession& session()
{
    static auto* shared = new CurlSession;
    return *shared;
}

std::atomic<std::size_t>& downloadBound()
{
    static std::atomic<std::size_t> bound { kMaximumDownloadLength };
    return bound;
}

// A throwing step must not take the worker (and every transfer on it) down; its main-queue
// part is then simply not run.
void runOnWorker(const std::function<RunLoop::Task()>& step)
{
    RunLoop::Task then;
    try {
        then = step();
    } catch (...) {
        return;
    }
    if (then)
        RunLoop::main().post(std::move(then));
}

}

void HTTPDataClient::GET(const std::string& URL, Completion completion, double timeoutInterval)
{
    GETOnWorker(URL, [completion = std::move(completion)](HTTPReply reply) mutable -> RunLoop::Task {
        return [completion = std::move(completion), reply = std::move(reply)] {
            if (completion)
                completion(reply);
        };
    }, timeoutInterval);
}

void HTTPDataClient::GETOnWorker(const std::string& URL, WorkerCompletion onWorker, double timeoutInterval)
{
    HTTPRequest request;
    request.HTTPMethod = "GET";
    request.URL = URL;
    request.timeoutInterval = timeoutInterval;
    request.redirects = HTTPRedirects::Safe;
    request.maximumBodyLength = maximumDownloadLength();
    session().start(std::move(request), [onWorker = std::move(onWorker)](HTTPReply reply) mutable {
        if (onWorker)
            runOnWorker([&] { return onWorker(std::move(reply)); });
    });
}

std::size_t HTTPDataClient::maximumDownloadLength() { return downloadBound().load(); }

void HTTPDataClient::setMaximumDownloadLength(std::size_t length) { downloadBound().store(length); }
