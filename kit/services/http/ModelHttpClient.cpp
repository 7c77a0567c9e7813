#include "services/http/ModelHttpClient.h"

#include "foundation/RunLoop.h"
#include "services/http/CurlSession.h"
#include "services/http/NSURLError.h"

#include <atomic>
#include <map>
#include <mutex>

// Completions wait here, keyed by task, until their reply is delivered on the main thread. The
// worker never holds a completion, so whatever it captured is only ever run and released on
// the main thread.
struct ModelHttpClient::Pending {
    struct Entry {
        Completion completion;
        std::weak_ptr<NSURLSessionDataTask> task;
    };
    std::mutex mutex;
    std::map<std::uint64_t, Entry> entries;

    std::optional<Entry> take(std::uint64_t identifier)
    {
        std::lock_guard lock(mutex);
        auto it = entries.find(identifier);
        if (it == entries.end())
            return std::nullopt;
        Entry entry = std::move(it->second);
        entries.erase(it);
        return entry;
    }
};

namespace {

std::uint64_t nextTaskIdentifier()
{
    static std::atomic<std::uint64_t> counter { 0 };
    return ++counter;
}

template<typename Entry>
void run(Entry& entry, const std::optional<HttpResponse>& response, const NSErrorPtr& error)
{
    if (auto task = entry.task.lock())
        task->setState(NSURLSessionDataTask::State::Completed);
    if (entry.completion)
        entry.completion(response, error);
}

}

ModelHttpClient::ModelHttpClient(const std::string& baseURLString)
    : m_requestSerializer(JsonRequestSerializer::serializer())
    , m_pending(std::make_shared<Pending>())
    , m_session(std::make_unique<CurlSession>())
{
    if (auto url = HTTPURL::URLWithString(baseURLString); url && url->isHTTP())
        m_baseURL = url->URLByAppendingSlash();
    m_responseSerializer = std::make_shared<ModelResponseSerializer>(m_baseURL, ModelClassTable {}, nullptr);
}

ModelHttpClient::~ModelHttpClient()
{
    // Joining the worker first means no reply can be delivered after the cancellations below.
    m_session.reset();
    std::map<std::uint64_t, Pending::Entry> left;
    {
        std::lock_guard lock(m_pending->mutex);
        left.swap(m_pending->entries);
    }
    for (auto& [identifier, entry] : left) {
        auto error = makeURLError(NSURLErrorDomain, NSURLErrorCancelled, "The request was cancelled because its client went away.");
        RunLoop::main().post([entry = std::move(entry), error]() mutable { run(entry, std::nullopt, error); });
    }
}

void ModelHttpClient::loadModelClasses()
{
    m_responseSerializer = std::make_shared<ModelResponseSerializer>(m_baseURL, modelClassesByResourcePath(), errorModelClass());
}

void ModelHttpClient::setRequestSerializer(std::shared_ptr<JsonRequestSerializer> serializer)
{
    if (serializer)
        m_requestSerializer = std::move(serializer);
}

std::shared_ptr<NSURLSessionDataTask> ModelHttpClient::POST(const std::string& URLString, const nlohmann::json& parameters, Completion completion)
{
    auto fail = [&completion](NSErrorPtr error) {
        RunLoop::main().post([completion = std::move(completion), error] {
            if (completion)
                completion(std::nullopt, error);
        });
        return nullptr;
    };

    auto url = HTTPURL::URLWithString(URLString, m_baseURL);
    if (!url)
        return fail(makeURLError(NSURLErrorDomain, NSURLErrorBadURL, "The address is not valid.", { { NSErrorFailingURLStringKey, URLString } }));
    if (!url->isHTTP())
        return fail(makeURLError(NSURLErrorDomain, NSURLErrorUnsupportedURL, "The address is not supported.", { { NSErrorFailingURLStringKey, url->absoluteString() } }));
    NSErrorPtr error;
    auto request = m_requestSerializer->requestWithMethod("POST", url->absoluteString(), parameters, &error);
    if (!request)
        return fail(error);
    request->maximumBodyLength = m_maximumReplyLength;
    // Whether a post only reads or changes an order (ships it, signs in) is the API's business,
    // not the wire's: every post goes out at most once.
    request->sendAtMostOnce = true;

    auto task = std::make_shared<NSURLSessionDataTask>(nextTaskIdentifier(), *request);
    std::uint64_t identifier = task->taskIdentifier();
    {
        std::lock_guard lock(m_pending->mutex);
        m_pending->entries[identifier] = Pending::Entry { std::move(completion), task };
    }
    std::weak_ptr<Pending> pending = m_pending;
    m_session->start(std::move(*request), [pending, identifier, serializer = m_responseSerializer](HTTPReply reply) {
        // On the worker: validation and mapping happen here, off the main thread.
        auto outcome = serializer->responseForReply(reply);
        RunLoop::main().post([pending, identifier, outcome = std::move(outcome)] {
            auto owner = pending.lock();
            if (!owner)
                return;
            if (auto entry = owner->take(identifier))
                run(*entry, outcome.response, outcome.error);
        });
    });
    return task;
}
