#include "services/http/CurlSession.h"

#include "foundation/RunLoop.h"
#include "foundation/TextHelpers.h"
#include "services/http/HTTPURL.h"
#include "services/http/NSURLError.h"
#include "services/log/LogMacros.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

namespace {

// Every session alive, for closeIdleConnectionsOfAllSessions() and the end of the process.
struct LiveCurlSessions {
    std::mutex mutex;
    std::vector<CurlSession*> sessions;
    // The process is ending: every session has stopped, and one made now takes nothing.
    bool stopped { false };
};

LiveCurlSessions& liveCurlSessions()
{
    // Never destroyed: a session may end during the process's exit.
    static auto* live = new LiveCurlSessions;
    return *live;
}

void initializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(double seconds)
{
    return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000)) : 0;
}

bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isCredentialField(const std::string& field)
{
    const HTTPHeaderNameLess less;
    for (const std::string name : { "Authorization", "Cookie", "Proxy-Authorization" })
        if (!less(field, name) && !less(name, field))
            return true;
    return false;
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
    int redirectsFollowed { 0 };
    // Set when the reply outgrew request.maximumBodyLength, and the transfer was stopped for it.
    bool tooLarge { false };
    bool tooManyRedirects { false };

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Counts the inflated bytes: a small compressed reply may inflate without limit.
    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        size_t length = size * count;
        if (length > transfer->request.maximumBodyLength - transfer->reply.body.size()) {
            transfer->tooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        transfer->reply.body.append(data, length);
        return length;
    }

    // Counts the bytes as they arrive, before inflating.
    static int onProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
    {
        auto* transfer = static_cast<Transfer*>(self);
        if (received > static_cast<curl_off_t>(transfer->request.maximumBodyLength)) {
            transfer->tooLarge = true;
            return 1;
        }
        return 0;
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
        std::string name = trimmedWhitespace(line.substr(0, colon));
        std::string value = trimmedWhitespace(line.substr(colon + 1));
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
        setHeaders();

        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_URL, request.URL.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, hop by hop, only where the request allows them.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // A declared length is refused before any of the body comes; the callbacks count the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maximumBodyLength));
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A proxy from the environment never carries requests meant for this machine.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutInterval));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutInterval));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Only a reused connection is ever re-sent on, so a connection of its own (left to
        // nobody after it) keeps the request to one sending.
        if (request.sendAtMostOnce) {
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        }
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

    void setHeaders()
    {
        curl_slist_free_all(headers);
        headers = nullptr;
        for (const auto& [field, value] : request.allHTTPHeaderFields)
            headers = curl_slist_append(headers, (field + ": " + value).c_str());
        // Without this, curl waits for a "100 Continue" before sending larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        if (easy)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    // After a transfer ended well: when its reply is a redirect the request may follow, points
    // the transfer at the new address and returns true; the caller runs it again.
    bool followRedirect()
    {
        if (request.redirects != HTTPRedirects::Safe)
            return false;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        if (!isRedirectStatus(status) || curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            return false;
        char* current = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
        std::string from = current ? current : request.URL;
        std::string to = location;
        if (auto refusal = CurlSession::redirectRefusal(from, to)) {
            logVerbose("redirect from {} to {} is not followed: {}", from, to, *refusal);
            return false;
        }
        if (redirectsFollowed == kMaximumRedirects) {
            logVerbose("redirect from {} to {} is not followed: more than {} in a row", from, to, kMaximumRedirects);
            tooManyRedirects = true;
            return false;
        }
        ++redirectsFollowed;
        if (CurlSession::redirectChangesOrigin(from, to)) {
            std::erase_if(request.allHTTPHeaderFields, [](const auto& field) { return isCredentialField(field.first); });
            setHeaders();
        }
        request.URL = to;
        curl_easy_setopt(easy, CURLOPT_URL, request.URL.c_str());
        // Every hop asks with GET, as a browser does for a picture.
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        reply = HTTPReply {};
        reply.URL = request.URL;
        errorText[0] = '\0';
        return true;
    }

    void finish(CURLcode code)
    {
        char* effectiveURL = nullptr;
        if (easy && curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL) == CURLE_OK && effectiveURL)
            reply.URL = effectiveURL;
        if (easy)
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.statusCode);
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            logVerbose("reply from {} is larger than {} bytes and is dropped", reply.URL, request.maximumBodyLength);
            reply.body = std::string();
            reply.transportError = makeURLError(NSURLErrorDomain, NSURLErrorDataLengthExceedsMaximum,
                "The reply is larger than " + std::to_string(request.maximumBodyLength) + " bytes.",
                { { NSErrorFailingURLStringKey, reply.URL } });
        } else if (tooManyRedirects) {
            reply.transportError = errorForCurlCode(CURLE_TOO_MANY_REDIRECTS, reply.URL, nullptr);
        } else if (code != CURLE_OK) {
            reply.transportError = errorForCurlCode(code, reply.URL, errorText);
        }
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
    auto& live = liveCurlSessions();
    std::lock_guard lock(live.mutex);
    live.sessions.push_back(this);
    if (live.stopped) {
        m_stopping = true;
        return;
    }
    m_worker = std::thread([this] { run(); });
}

CurlSession::~CurlSession()
{
    {
        auto& live = liveCurlSessions();
        std::lock_guard lock(live.mutex);
        std::erase(live.sessions, this);
    }
    stop();
    join();
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void CurlSession::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
}

void CurlSession::join()
{
    // The end of the process and the session's owner may both get here.
    std::lock_guard joining(m_joinMutex);
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void CurlSession::stopAllSessions()
{
    auto& live = liveCurlSessions();
    std::lock_guard lock(live.mutex);
    live.stopped = true;
    for (auto* session : live.sessions)
        session->stop();
}

void CurlSession::joinAllSessions()
{
    // A session destroyed meanwhile waits here to leave the list, its worker joined.
    auto& live = liveCurlSessions();
    std::lock_guard lock(live.mutex);
    for (auto* session : live.sessions)
        session->join();
}

void CurlSession::wake()
{
    m_wakeup.notify_all();
    // The worker may swap the handle (under the lock) when it closes its connections.
    std::lock_guard lock(m_mutex);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CurlSession::start(HTTPRequest request, Done done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(m_mutex);
        // A stopped session takes nothing: the process is ending, and `done` never runs (what
        // it holds is let go here, outside the lock).
        if (!m_stopping) {
            RunLoop::main().beginOutsideWork();
            m_incoming.push_back(std::move(transfer));
        }
    }
    if (!transfer)
        wake();
}

void CurlSession::closeIdleConnectionsOfAllSessions()
{
    auto& live = liveCurlSessions();
    std::lock_guard lock(live.mutex);
    for (auto* session : live.sessions) {
        {
            std::lock_guard sessionLock(session->m_mutex);
            session->m_closeIdleConnections = true;
        }
        session->wake();
    }
}

void CurlSession::run()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    while (true) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::unique_lock lock(m_mutex);
            // Without a multi handle nothing can run: requests fail as they come in.
            if (!multi)
                m_wakeup.wait(lock, [this] { return m_stopping || !m_incoming.empty(); });
            if (m_stopping)
                break;
            incoming.swap(m_incoming);
            // The connections kept for reuse belong to the multi handle: a fresh one has none.
            // Running transfers keep theirs until they end, so this waits for a quiet moment.
            if (m_closeIdleConnections && multi && running.empty()) {
                m_closeIdleConnections = false;
                curl_multi_cleanup(multi);
                multi = curl_multi_init();
                m_multi = multi;
            }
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
            if (code == CURLE_OK && it->second->followRedirect() && curl_multi_add_handle(multi, message->easy_handle) == CURLM_OK)
                continue;
            auto transfer = std::move(it->second);
            running.erase(it);
            transfer->finish(code);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // What never finishes now is no longer outstanding.
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < running.size() + m_incoming.size(); ++i)
        RunLoop::main().endOutsideWork();
    for (auto& [easy, transfer] : running)
        curl_multi_remove_handle(multi, easy);
}

std::optional<std::string> CurlSession::redirectRefusal(const std::string& from, const std::string& to)
{
    auto source = HTTPURL::URLWithString(from);
    auto target = HTTPURL::URLWithString(to);
    if (!source || !target || !target->isHTTP())
        return "the new address is not an http or https address";
    if (target->hasUserInfo())
        return "the new address carries credentials";
    if (source->scheme() == "https" && target->scheme() != "https")
        return "it leaves https";
    return std::nullopt;
}

bool CurlSession::redirectChangesOrigin(const std::string& from, const std::string& to)
{
    auto source = HTTPURL::URLWithString(from);
    auto target = HTTPURL::URLWithString(to);
    return !source || !target || !source->hasSameOrigin(*target);
}
