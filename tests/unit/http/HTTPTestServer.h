#pragma once
// A loopback HTTP server for the client's tests: each path answers GET and POST as the test told
// it to, and the last request is kept for inspection. Like a real server it compresses a text or
// JSON body for a client that accepts it.

#include "foundation/RunLoop.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct HTTPTestServer {
    enum class Mode { Answer, Drop, Stall };
    struct Reply {
        int status { 200 };
        std::string contentType { "application/json" };
        std::string body;
        Mode mode { Mode::Answer };
        std::map<std::string, std::string> headers {};
    };
    struct Received {
        std::string path;
        std::string body;
        httplib::Headers headers;
    };

    HTTPTestServer()
    {
        // Headers and body go out as two writes; without this the body waits for an ACK.
        server.set_tcp_nodelay(true);
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server whose loop has started: wait for it, bounded.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    ~HTTPTestServer()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        condition.notify_all();
        server.stop();
        thread.join();
    }

    std::string baseURL(const std::string& folder = "/") const { return "http://127.0.0.1:" + std::to_string(port) + folder; }

    void on(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex);
        replies[path] = std::move(reply);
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

    httplib::Server server;
    int port { 0 };

private:
    void answer(const httplib::Request& request, httplib::Response& response)
    {
        Reply reply { 404, "application/json", R"({"status_code":404,"message":"no such path"})" };
        {
            std::lock_guard lock(mutex);
            received = { request.path, request.body, request.headers };
            ++count;
            ++countByPath[request.path];
            if (auto it = replies.find(request.path); it != replies.end())
                reply = it->second;
        }
        // Wakes a test waiting on the main loop for this request to arrive.
        RunLoop::main().post([] { });
        if (reply.mode == Mode::Stall) {
            // Holds the reply until the test ends, well past any client time-out under test.
            std::unique_lock lock(mutex);
            condition.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
        }
        response.status = reply.status;
        for (const auto& [field, value] : reply.headers)
            response.set_header(field, value);
        if (reply.mode == Mode::Drop) {
            // Promise a long body, send a piece of it, then close the connection.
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

    std::thread thread;
    std::mutex mutex;
    std::condition_variable condition;
    bool released { false };
    std::map<std::string, Reply> replies;
    Received received;
    int count { 0 };
    std::map<std::string, int> countByPath;
};
