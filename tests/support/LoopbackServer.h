#pragma once
// A loopback HTTP server for tests: each path answers GET and POST as the test told it to, and
// the last request is kept for inspection. Like a real server it compresses a text or JSON body
// for a client that accepts it, and keeps connections alive between requests; stopping it ends
// them at once, so a client's pooled connection never holds a test's end back.
//
//   LoopbackServer server;
//   server.on("/logo.png", { 200, "image/png", bytes });
//   server.on("/slow.png", { 200, "image/png", bytes, LoopbackServer::Mode::Stall }); // until release()
//   load(server.url("/logo.png"));
//
// Held requests wait for the test to answer each, in whatever order the test names:
//   server.on("/list.do", { .mode = LoopbackServer::Mode::Hold });
//   ...two requests sent...
//   server.waitForHeld(2);
//   server.answerHeld(1, { 200, "application/json", secondPage });
//   server.answerHeld(0, { 200, "application/json", firstPage });

#include "IdleConnections.h"
#include "foundation/RunLoop.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct LoopbackServer {
    enum class Mode {
        Answer,
        // Promises a longer body, sends half of it and closes the connection.
        Drop,
        // Holds the reply until release() or the end of the test, well past any client time-out
        // under test.
        Stall,
        // Holds each request until answerHeld() gives its reply (release() lets it have this one).
        Hold,
        // Reads the first request and closes its connection without a byte of answer; later
        // requests get this reply.
        HangUpOnce,
    };
    struct Reply {
        int status { 200 };
        std::string contentType { "application/json" };
        std::string body {};
        Mode mode { Mode::Answer };
        std::map<std::string, std::string> headers {};
    };
    struct Received {
        std::string path;
        std::string body {};
        httplib::Headers headers;
    };

    LoopbackServer()
    {
        // Headers and body go out as two writes; without this the body waits for an ACK.
        server.set_tcp_nodelay(true);
        connections.attach(server);
        // Wakes a test waiting on the main loop for connections to end.
        connections.setConnectionEndedHandler([] { RunLoop::main().post([] { }); });
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server whose loop has started: wait for it, bounded.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    ~LoopbackServer()
    {
        release();
        server.stop();
        connections.closeAll();
        thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string baseURL(const std::string& folder = "/") const { return "http://127.0.0.1:" + std::to_string(port) + folder; }
    std::string url(const std::string& path) const { return baseURL(path); }

    void on(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex);
        replies[path] = std::move(reply);
    }

    // Lets every stalled reply go, now and from now on.
    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        condition.notify_all();
    }

    Received lastRequest()
    {
        std::lock_guard lock(mutex);
        return received;
    }

    int requestCount()
    {
        std::lock_guard lock(mutex);
        return count;
    }

    int requestCount(const std::string& path)
    {
        std::lock_guard lock(mutex);
        auto it = countByPath.find(path);
        return it == countByPath.end() ? 0 : it->second;
    }

    // Requests held so far (Mode::Hold), answered or not, in the order they came.
    size_t heldCount()
    {
        std::lock_guard lock(mutex);
        return held.size();
    }
    // Waits on the main loop, bounded, until `count` requests have been held.
    bool waitForHeld(size_t count)
    {
        return RunLoop::main().waitUntil([&] { return heldCount() >= count; }, 30.0);
    }
    Received heldRequest(size_t index)
    {
        std::lock_guard lock(mutex);
        return index < held.size() ? held[index]->request : Received {};
    }
    void answerHeld(size_t index, Reply reply)
    {
        {
            std::lock_guard lock(mutex);
            if (index >= held.size())
                return;
            reply.mode = Mode::Answer;
            held[index]->answer = std::move(reply);
        }
        condition.notify_all();
    }

    // Ends every kept-alive connection once it is idle, as a server's idle time-out does.
    void closeIdleConnections() { connections.closeIdle(); }
    int openConnections() const { return connections.openCount(); }

    int port { 0 };

private:
    struct Held {
        Received request;
        std::optional<Reply> answer;
    };

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        Reply reply { 404, "application/json", R"({"status_code":404,"message":"no such path"})" };
        {
            std::lock_guard lock(mutex);
            received = { request.path, request.body, request.headers };
            ++count;
            ++countByPath[request.path];
            if (auto it = replies.find(request.path); it != replies.end()) {
                reply = it->second;
                if (reply.mode == Mode::HangUpOnce)
                    it->second.mode = Mode::Answer;
            }
        }
        if (reply.mode == Mode::HangUpOnce) {
            IdleConnections::hangUpPresentConnection();
            RunLoop::main().post([] { });
            return;
        }
        std::shared_ptr<Held> holding;
        if (reply.mode == Mode::Hold) {
            std::lock_guard lock(mutex);
            holding = std::make_shared<Held>(Held { received, std::nullopt });
            held.push_back(holding);
        }
        // Wakes a test waiting on the main loop for this request to arrive.
        RunLoop::main().post([] { });
        if (reply.mode == Mode::Stall) {
            std::unique_lock lock(mutex);
            condition.wait_for(lock, std::chrono::seconds(60), [this] { return released; });
        }
        if (holding) {
            std::unique_lock lock(mutex);
            condition.wait_for(lock, std::chrono::seconds(60), [&] { return released || holding->answer; });
            reply = holding->answer ? *holding->answer : Reply { reply.status, reply.contentType, reply.body };
        }
        response.status = reply.status;
        for (const auto& [field, value] : reply.headers)
            response.set_header(field, value);
        if (reply.mode == Mode::Drop) {
            std::string piece = reply.body.substr(0, reply.body.size() / 2);
            response.set_content_provider(reply.body.size() + 1000, reply.contentType,
                [piece](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(piece.data(), piece.size());
                    return false;
                });
            return;
        }
        response.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server;
    IdleConnections connections;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable condition;
    bool released { false };
    std::map<std::string, Reply> replies;
    std::vector<std::shared_ptr<Held>> held;
    Received received;
    int count { 0 };
    std::map<std::string, int> countByPath;
};
