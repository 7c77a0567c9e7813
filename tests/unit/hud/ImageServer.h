#pragma once
// A loopback server of images for the loader's tests: each path answers with the bytes, status
// and content type the test set; paths under "/held/" wait until the test releases them, so a
// test can look at the screen while loads are in flight.

#include "foundation/RunLoop.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct ImageServer {
    struct Reply {
        int status { 200 };
        std::string contentType { "image/png" };
        std::string body;
    };

    ImageServer()
    {
        // The loader's connections stay open between loads; one request a connection lets the
        // server stop at once at the end of a test.
        server.set_keep_alive_max_count(1);
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    ~ImageServer()
    {
        release();
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void on(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex);
        replies[path] = std::move(reply);
    }

    int requestCount(const std::string& path)
    {
        std::lock_guard lock(mutex);
        return counts[path];
    }

    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        condition.notify_all();
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response)
    {
        Reply reply { 404, "text/plain", "no such image" };
        {
            std::unique_lock lock(mutex);
            ++counts[request.path];
            if (auto it = replies.find(request.path); it != replies.end())
                reply = it->second;
            if (request.path.rfind("/held/", 0) == 0)
                condition.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
        }
        RunLoop::main().post([] { });
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server;
    int port { 0 };
    std::thread thread;
    std::mutex mutex;
    std::condition_variable condition;
    bool released { false };
    std::map<std::string, Reply> replies;
    std::map<std::string, int> counts;
};
