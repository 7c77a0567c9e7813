#pragma once
// The one place that drives libcurl: a multi handle on one worker thread, shared by every
// request of a client. Requests come in from any thread; each finishes by calling its `done`
// on the worker, exactly once, unless the session is stopped first (then never). The worker
// only moves bytes: `done` hands anything slow (decoding, files) to a thread of its own.

#include "services/http/HTTPReply.h"
#include "services/http/HTTPRequest.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CurlSession {
public:
    using Done = std::function<void(HTTPReply)>;

    CurlSession();
    // Stops the session and joins the worker.
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    void start(HTTPRequest request, Done done);

    // Why a download may not follow a redirect from `from` to `to`; absent when it may
    // (HTTPRedirects::Safe).
    static std::optional<std::string> redirectRefusal(const std::string& from, const std::string& to);
    // Whether the credential header fields stay behind on that redirect: they are meant for
    // one origin (scheme, host and port), and another port of the same host may be another server.
    static bool redirectChangesOrigin(const std::string& from, const std::string& to);

    // Closes the connections every session keeps open between requests, once it has no
    // transfer running (at once when it has none): a server they lead to is no longer held by
    // them. Returns at once.
    static void closeIdleConnectionsOfAllSessions();

    // The end of the process, in two steps: every session stops taking requests and drops what
    // it has running at its worker's next turn, and a session made later takes none; then every
    // worker is joined. Idempotent.
    static void stopAllSessions();
    static void joinAllSessions();

private:
    struct Transfer;
    void run();
    void wake();
    void stop();
    void join();

    void* m_multi { nullptr };
    std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::vector<std::unique_ptr<Transfer>> m_incoming;
    bool m_stopping { false };
    bool m_closeIdleConnections { false };
    std::mutex m_joinMutex;
    std::thread m_worker;
};
