#include "services/http/CurlSession.h"

#include "foundation/RunLoop.h"
#include "services/http/NSURLError.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

namespace {

void initializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(double seconds)
{
    return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000)) : 0;
}

std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

NSErrorPtr errorForCurlCode(CURLcode code, const std::string& URL, const char* detail)
{
    long urlCode = NSURLErrorUnknown;
    std::string text = "The request failed.";
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        urlCode = NSURLErrorTimedOut, text = "The request timed out.";
        break;
    case CURLE_COULDNT_CONNECT:
        urlCode = NSURLErrorCannotConnectToHost, text = "Could not connect to the server.";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        urlCode = NSURLErrorCannotFindHost, text = "The server could not be found.";
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        urlCode = NSURLErrorUnsupportedURL, text = "The address is not supported.";
        break;
    case CURLE_URL_MALFORMAT:
        urlCode = NSURLErrorBadURL, text = "The address is not valid.";
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        urlCode = NSURLErrorNetworkConnectionLost, text = "The network connection was lost.";
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        urlCode = NSURLErrorHTTPTooManyRedirects, text = "Too many redirects.";
        break;
    case CURLE_BAD_CONTENT_ENCODING:
        urlCode = NSURLErrorCannotDecodeRawData, text = "The reply could not be decoded.";
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        urlCode = NSURLErrorSecureConnectionFailed, text = "A secure connection could not be made.";
        break;
    default:
        break;
    }
    std::string reason = detail && *detail ? detail : curl_easy_strerror(code);
    return makeURLError(NSURLErrorDomain, urlCode, text,
        { { NSErrorFailingURLStringKey, URL }, { NSUnderlyingErrorReasonKey, reason }, { "curlCode", static_cast<int>(code) } });
}

}

struct CurlSession::Transfer {
    HTTPRequest request;
    Done done;
    CURL* easy { nullptr };
    curl_slist* headers { nullptr };
    char errorText[CURL_ERROR_SIZE] {};
    HTTPReply reply;

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        static_cast<Transfer*>(self)->reply.body.append(data, size * count);
        return size * count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& fields = static_cast<Transfer*>(self)->reply.allHeaderFields;
        std::string line(data, size * count);
        // Each reply of a redirect chain (and an interim 100) starts a fresh set of fields.
        if (line.rfind("HTTP/", 0) == 0) {
            fields.clear();
            return size * count;
        }
        auto colon = line.find(':');
        if (colon == std::string::npos)
            return size * count;
        std::string name = trimmed(line.substr(0, colon));
        std::string value = trimmed(line.substr(colon + 1));
        auto [it, inserted] = fields.emplace(name, value);
        if (!inserted)
            it->second += ", " + value;
        return size * count;
    }

    bool prepare()
    {
        easy = curl_easy_init();
        if (!easy)
            return false;
        for (const auto& [field, value] : request.allHTTPHeaderFields)
            headers = curl_slist_append(headers, (field + ": " + value).c_str());
        // Without this, curl waits for a "100 Continue" before sending larger bodies.
        headers = curl_slist_append(headers, "Expect:");

        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_URL, request.URL.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A proxy from the environment never carries requests meant for this machine.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutInterval));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutInterval));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (request.HTTPMethod == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.HTTPBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.HTTPBody.data());
            if (request.HTTPMethod != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.HTTPMethod.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        reply.URL = request.URL;
        return true;
    }

    void finish(CURLcode code)
    {
        char* effectiveURL = nullptr;
        if (easy && curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL) == CURLE_OK && effectiveURL)
            reply.URL = effectiveURL;
        if (easy)
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.statusCode);
        if (code != CURLE_OK)
            reply.transportError = errorForCurlCode(code, reply.URL, errorText);
        done(std::move(reply));
        // Only after `done` has posted the completion, so the transfer is always either
        // outstanding or posted.
        RunLoop::main().endOutsideWork();
    }
};

CurlSession::CurlSession()
{
    initializeCurlOnce();
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { run(); });
}

CurlSession::~CurlSession()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_worker.join();
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void CurlSession::wake()
{
    m_wakeup.notify_all();
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CurlSession::start(HTTPRequest request, Done done)
{
    RunLoop::main().beginOutsideWork();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(transfer));
    }
    wake();
}

void CurlSession::perform(Task task)
{
    RunLoop::main().beginOutsideWork();
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

void CurlSession::run()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    while (true) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        std::vector<Task> tasks;
        {
            std::unique_lock lock(m_mutex);
            // Without a multi handle nothing can run: requests fail as they come in.
            if (!multi)
                m_wakeup.wait(lock, [this] { return m_stopping || !m_incoming.empty() || !m_tasks.empty(); });
            if (m_stopping)
                break;
            incoming.swap(m_incoming);
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks) {
            task();
            RunLoop::main().endOutsideWork();
        }
        for (auto& transfer : incoming) {
            if (!multi || !transfer->prepare() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                transfer->finish(CURLE_FAILED_INIT);
                continue;
            }
            CURL* easy = transfer->easy;
            running.emplace(easy, std::move(transfer));
        }
        if (!multi)
            continue;

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto it = running.find(message->easy_handle);
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (it == running.end())
                continue;
            auto transfer = std::move(it->second);
            running.erase(it);
            transfer->finish(code);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // What never finishes now is no longer outstanding.
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < running.size() + m_incoming.size() + m_tasks.size(); ++i)
        RunLoop::main().endOutsideWork();
    for (auto& [easy, transfer] : running)
        curl_multi_remove_handle(multi, easy);
}
