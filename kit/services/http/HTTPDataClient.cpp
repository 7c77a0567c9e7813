#include "services/http/HTTPDataClient.h"

#include "foundation/RunLoop.h"
#include "services/http/CurlSession.h"

namespace {

// One worker for the whole process, never torn down: a transfer may still be running when
// the process ends.
CurlSession& session()
{
    static auto* shared = new CurlSession;
    return *shared;
}

}

void HTTPDataClient::GET(const std::string& URL, Completion completion, double timeoutInterval)
{
    HTTPRequest request;
    request.HTTPMethod = "GET";
    request.URL = URL;
    request.timeoutInterval = timeoutInterval;
    session().start(std::move(request), [completion = std::move(completion)](HTTPReply reply) mutable {
        RunLoop::main().post([completion = std::move(completion), reply = std::move(reply)] {
            if (completion)
                completion(reply);
        });
    });
}
