#pragma once
// The one place that drives libcurl: a multi handle on one worker thread, shared by every
// request of a client. Requests come in from any thread; each finishes by calling its `done`
// on the worker, exactly once, unless the session is destroyed first (then never). Other work
// that must stay off the main thread (file reads, decoding) can be queued onto the same worker.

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
    using Task = std::function<void()>;

    CurlSession();
    // Aborts what is still running and joins the worker.
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    void start(HTTPRequest request, Done done);
    // Runs the task on the worker between transfers, in the order of queueing; never if the
    // session is destroyed first.
    void perform(Task task);

    // Why a download may not follow a redirect from `from` to `to`; absent when it may
    // (HTTPRedirects::SecureOrSameOrigin).
    static std::optional<std::string> redirectRefusal(const std::string& from, const std::string& to);

private:
    struct Transfer;
    void run();
    void wake();

    void* m_multi { nullptr };
    std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::vector<std::unique_ptr<Transfer>> m_incoming;
    std::vector<Task> m_tasks;
    bool m_stopping { false };
    std::thread m_worker;
};
