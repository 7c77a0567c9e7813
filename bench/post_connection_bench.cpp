// What sending each post at most once costs: 100 posts one after another over loopback, each on
// a connection of its own (opened for it and closed after it), against the same posts over one
// kept-alive connection. A real network adds a round trip (and a secure handshake) per connection
// on top of what loopback shows.

#include "services/http/CurlSession.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <future>
#include <thread>

namespace {

constexpr int kPosts = 100;

struct Service {
    Service()
    {
        server.set_tcp_nodelay(true);
        server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"head":{"status":200,"exception":""},"body":{}})", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~Service()
    {
        server.stop();
        thread.join();
    }
    httplib::Server server;
    std::thread thread;
    int port { 0 };
};

void postHundred(benchmark::State& state, bool atMostOnce)
{
    Service service;
    CurlSession session;
    HTTPRequest request;
    request.HTTPMethod = "POST";
    request.URL = "http://127.0.0.1:" + std::to_string(service.port) + "/merchant-service/interface/order/doDeliver.do";
    request.allHTTPHeaderFields = { { "Content-Type", "application/json" } };
    request.HTTPBody = R"({"head":{"id":"doDeliver"},"body":{"orderId":1506010001543,"expressId":300}})";
    request.sendAtMostOnce = atMostOnce;
    for (auto _ : state) {
        for (int i = 0; i < kPosts; ++i) {
            std::promise<long> status;
            session.start(request, [&status](HTTPReply reply) { status.set_value(reply.statusCode); });
            if (status.get_future().get() != 200)
                state.SkipWithError("a post failed");
        }
    }
    state.counters["per_post"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPosts,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HundredPostsEachOnItsOwnConnection(benchmark::State& state) { postHundred(state, true); }
void BM_HundredPostsOverOneKeptAliveConnection(benchmark::State& state) { postHundred(state, false); }

}

BENCHMARK(BM_HundredPostsEachOnItsOwnConnection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredPostsOverOneKeptAliveConnection)->Unit(benchmark::kMillisecond)->UseRealTime();
