/*
 * Tests that IdleConnections lets an httplib server's stop end promptly. The fixture attaches it
 * to a server with a 600-second keep-alive, serves an instant route and one that blocks until
 * released, and can stop the server on a separate thread so the test bounds the wait. One test
 * stops after an idle kept-alive request. The other stops while a handler is running and still
 * expects that reply.
 */
#include "IdleConnections.h"
#include "KitTest.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

// A server whose kept-alive connections would idle far longer than any bound below, so only the
// closing can let its stop end in time.
struct IdleConnectionsTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        server.set_keep_alive_timeout(600);
        connections.attach(server);
        server.Get("/quick", [](const httplib::Request&, httplib::Response& response) { response.set_content("quick", "text/plain"); });
        // /busy sets busy for the test, then holds its reply until release() sets letGo. The
        // 60-second bound keeps a failed test from hanging the handler forever.
        server.Get("/busy", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            busy = true;
            condition.notify_all();
            condition.wait_for(lock, std::chrono::seconds(60), [this] { return letGo; });
            response.set_content("busy reply", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        listening = std::thread([this] { server.listen_after_bind(); });
        // Waits, with a bound, for the listen loop to start, so a later stop() reaches a running
        // server.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    void TearDown() override
    {
        // Releasing first lets a handler parked in /busy return; otherwise the join below could
        // wait out its 60 seconds.
        release();
        // Once stop() has joined listening it is no longer joinable, so a test that already
        // stopped skips a second stop and join.
        if (listening.joinable()) {
            server.stop();
            connections.closeAll();
            listening.join();
        }
        KitTest::TearDown();
    }

    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        condition.notify_all();
    }

    // Stops the server on a thread of its own; ready once the listening thread has ended.
    std::future<void> stop()
    {
        // The destructor of a future from std::async waits for the task, so a caller that drops
        // the result blocks until the stop ends.
        return std::async(std::launch::async, [this] {
            server.stop();
            connections.closeAll();
            listening.join();
        });
    }

    httplib::Server server;
    IdleConnections connections;
    int port { 0 };
    std::thread listening;
    std::mutex mutex;
    std::condition_variable condition;
    bool busy { false };
    bool letGo { false };
};

TEST_F(IdleConnectionsTest, StoppingEndsAnIdleKeptAliveConnectionAtOnce)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    auto reply = client.Get("/quick");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "quick");
    // The stop is ready within 30 seconds only if the idle kept-alive connection is closed, since
    // its keep-alive would hold for 600.
    EXPECT_EQ(stop().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST_F(IdleConnectionsTest, AConnectionBusyWhenTheServerStopsStillSendsItsReply)
{
    std::future<httplib::Result> reply = std::async(std::launch::async, [this] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_read_timeout(60, 0);
        return client.Get("/busy");
    });
    {
        std::unique_lock lock(mutex);
        // Stopping waits until the handler is inside /busy, so the stop is sure to meet a busy
        // connection.
        ASSERT_TRUE(condition.wait_for(lock, std::chrono::seconds(30), [this] { return busy; }));
    }
    // The stop starts before release, so the reply is written while the server is already
    // stopping.
    auto stopped = stop();
    release();
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto result = reply.get();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, "busy reply");
    // The stop itself must still finish once the busy reply has gone out.
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

}
