#include "LoggedKitTest.h"
#include "LoopbackServer.h"

#include "foundation/RunLoop.h"
#include "services/http/CurlSession.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/NSURLError.h"
#include "services/process/ProcessState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <optional>

namespace {

// Downloads (pictures and other files) through the plain GET: larger bounds than an API reply,
// and redirects followed unless they downgrade, carry credentials or leave http and https.
struct DownloadTest : LoggedKitTest {
    HTTPReply get(const std::string& URL)
    {
        std::optional<HTTPReply> reply;
        HTTPDataClient::GET(URL, [&](const HTTPReply& r) { reply = r; });
        EXPECT_TRUE(RunLoop::main().waitUntil([&] { return reply.has_value(); }, 30.0)) << URL;
        return reply.value_or(HTTPReply {});
    }
    std::string origin(const char* host) const { return std::string("http://") + host + ":" + std::to_string(server.port); }

    LoopbackServer server;
};

TEST(DownloadRedirects, FollowedUnlessTheyDowngradeCarryCredentialsOrLeaveHttp)
{
    struct Case {
        const char* from;
        const char* to;
        const char* refusal; // nullptr: followed
        bool credentialsStay;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/a.png", "http://127.0.0.1:8080/b.png", nullptr, true },
        { "http://shop.example/a.png", "https://shop.example/a.png", nullptr, false },
        { "https://shop.example/a.png", "https://shop.example:443/b.png", nullptr, true },
        { "http://shop.example:80/a.png", "http://shop.example/b.png", nullptr, true },
        { "https://shop.example/a.png", "https://shop.example:8443/b.png", nullptr, false },
        { "http://shop.example/a.png", "https://cdn.example/a.png", nullptr, false },
        { "http://shop.example/a.png", "http://cdn.example/a.png", nullptr, false },
        { "https://cdn.example/a.png", "https://img.example/b.png", nullptr, false },
        { "http://127.0.0.1:8080/a.png", "http://127.0.0.1:8081/a.png", nullptr, false },
        { "http://127.0.0.1:8080/a.png", "http://localhost:8080/a.png", nullptr, false },
        { "https://shop.example/a.png", "http://shop.example/a.png", "it leaves https", false },
        { "https://shop.example/a.png", "http://other.example/a.png", "it leaves https", false },
        { "https://shop.example/a.png", "https://user:secret@other.example/a.png", "the new address carries credentials", false },
        { "http://127.0.0.1:8080/a.png", "http://user@127.0.0.1:8080/b.png", "the new address carries credentials", false },
        { "https://shop.example/a.png", "ftp://shop.example/a.png", "the new address is not an http or https address", false },
        { "https://shop.example/a.png", "file:///etc/passwd", "the new address is not an http or https address", false },
    };
    for (const auto& c : cases) {
        auto refusal = CurlSession::redirectRefusal(c.from, c.to);
        EXPECT_EQ(refusal.value_or("followed"), c.refusal ? c.refusal : "followed") << c.from << " -> " << c.to;
        if (!c.refusal) {
            EXPECT_EQ(!CurlSession::redirectChangesOrigin(c.from, c.to), c.credentialsStay) << c.from << " -> " << c.to;
        }
    }
}

TEST_F(DownloadTest, ARedirectIsFollowedOnlyWhereThePolicyAllows)
{
    server.on("/logo.png", { 200, "image/png", "PNG bytes" });
    struct Case {
        const char* name;
        std::string location;
        std::string reachedOrigin; // empty: not followed
    };
    const Case cases[] = {
        { "same origin, relative", "/logo.png", origin("127.0.0.1") },
        { "same origin, absolute", origin("127.0.0.1") + "/logo.png", origin("127.0.0.1") },
        { "another host over http", origin("localhost") + "/logo.png", origin("localhost") },
        { "credentials in the new address", "http://user:pw@127.0.0.1:" + std::to_string(server.port) + "/logo.png", "" },
        { "another scheme", "ftp://127.0.0.1/logo.png", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/moved.png", { 302, "application/octet-stream", "", LoopbackServer::Mode::Answer, { { "Location", c.location } } });
        const int before = server.requestCount("/logo.png");
        HTTPReply reply = get(origin("127.0.0.1") + "/moved.png");
        EXPECT_FALSE(reply.transportError);
        const bool followed = !c.reachedOrigin.empty();
        EXPECT_EQ(reply.statusCode, followed ? 200 : 302);
        EXPECT_EQ(reply.body, followed ? "PNG bytes" : "");
        EXPECT_EQ(server.requestCount("/logo.png") - before, followed ? 1 : 0);
        EXPECT_EQ(reply.URL, followed ? c.reachedOrigin + "/logo.png" : origin("127.0.0.1") + "/moved.png");
    }
    EXPECT_TRUE(logged("/moved.png to http://user:pw@127.0.0.1:" + std::to_string(server.port) + "/logo.png is not followed: the new address carries credentials"));
}

// The credential fields go no further than the origin they were written for; other fields do.
TEST_F(DownloadTest, CredentialFieldsAreDroppedWhenARedirectChangesTheOrigin)
{
    LoopbackServer otherPort;
    struct Case {
        const char* name;
        std::string location;
        LoopbackServer& reached;
        bool credentialsStay;
    };
    const Case cases[] = {
        { "same origin", "/logo.png", server, true },
        { "another host", origin("localhost") + "/logo.png", server, false },
        { "another port of the same host", otherPort.url("/logo.png"), otherPort, false },
    };
    server.on("/logo.png", { 200, "image/png", "PNG bytes" });
    otherPort.on("/logo.png", { 200, "image/png", "PNG bytes" });
    CurlSession session;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/moved.png", { 302, "application/octet-stream", "", LoopbackServer::Mode::Answer, { { "Location", c.location } } });
        HTTPRequest request;
        request.URL = origin("127.0.0.1") + "/moved.png";
        request.redirects = HTTPRedirects::Safe;
        request.allHTTPHeaderFields = { { "Authorization", "Bearer t" }, { "cookie", "s=1" }, { "Proxy-Authorization", "Basic p" },
            { "X-Shop", "7" } };
        std::optional<HTTPReply> reply;
        session.start(request, [&reply](HTTPReply r) { RunLoop::main().post([&reply, r] { reply = r; }); });
        ASSERT_TRUE(RunLoop::main().waitUntil([&] { return reply.has_value(); }, 30.0));
        EXPECT_EQ(reply->statusCode, 200);
        auto received = c.reached.lastRequest();
        EXPECT_EQ(received.path, "/logo.png");
        EXPECT_EQ(received.headers.count("X-Shop"), 1u);
        for (const char* field : { "Authorization", "Cookie", "Proxy-Authorization" })
            EXPECT_EQ(received.headers.count(field), c.credentialsStay ? 1u : 0u) << field;
    }
}

TEST_F(DownloadTest, ARedirectLoopEndsAsTooManyRedirects)
{
    server.on("/a.png", { 302, "application/octet-stream", "", LoopbackServer::Mode::Answer, { { "Location", "/b.png" } } });
    server.on("/b.png", { 302, "application/octet-stream", "", LoopbackServer::Mode::Answer, { { "Location", "/a.png" } } });
    HTTPReply reply = get(origin("127.0.0.1") + "/a.png");
    ASSERT_TRUE(reply.transportError);
    EXPECT_EQ(reply.transportError->code, NSURLErrorHTTPTooManyRedirects);
    EXPECT_EQ(server.requestCount("/a.png") + server.requestCount("/b.png"), 1 + kMaximumRedirects);
}

// The bound is the client's setting: small here, so the cases move kilobytes.
TEST_F(DownloadTest, APictureMayBeLargerThanAReplyButNotWithoutBound)
{
    static_assert(kMaximumDownloadLength > kMaximumReplyLength, "a picture may be larger than an API reply");
    EXPECT_EQ(HTTPDataClient::maximumDownloadLength(), kMaximumDownloadLength);
    const std::size_t bound = 64 * 1024;
    HTTPDataClient::setMaximumDownloadLength(bound);
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        bool read;
    };
    const Case cases[] = {
        { "at the download bound", { 200, "image/png", std::string(bound, 'p') }, true },
        { "past it, of declared length", { 200, "image/png", std::string(bound + 1, 'p') }, false },
        { "past it once inflated", { 200, "text/plain", std::string(bound + 1, 'p') }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/big.png", c.reply);
        HTTPReply reply = get(origin("127.0.0.1") + "/big.png");
        if (c.read) {
            EXPECT_FALSE(reply.transportError);
            EXPECT_EQ(reply.body.size(), c.reply.body.size());
            continue;
        }
        ASSERT_TRUE(reply.transportError);
        EXPECT_EQ(reply.transportError->code, NSURLErrorDataLengthExceedsMaximum);
        EXPECT_TRUE(reply.body.empty());
    }
    EXPECT_TRUE(logged("/big.png is larger than 65536 bytes and is dropped"));
}

// A server that keeps the connection open after its reply, for as long as the client does: only
// the client's closing ends it.
TEST_F(DownloadTest, TheProcessResetClosesTheConnectionsKeptForReuse)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Answers one request, then tells whether the client closed the connection within the bound.
    auto closedByClient = std::async(std::launch::async, [listener] {
        pollfd waiting { listener, POLLIN, 0 };
        if (poll(&waiting, 1, 30000) != 1)
            return false;
        int connection = accept(listener, nullptr, nullptr);
        char buffer[4096];
        std::string request;
        pollfd reading { connection, POLLIN, 0 };
        while (request.find("\r\n\r\n") == std::string::npos && poll(&reading, 1, 30000) == 1) {
            ssize_t got = read(connection, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4\r\n\r\nPNG!";
        bool closed = write(connection, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size())
            && poll(&reading, 1, 30000) == 1 && read(connection, buffer, sizeof buffer) == 0;
        close(connection);
        return closed;
    });
    HTTPReply reply = get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/kept.png");
    EXPECT_EQ(reply.body, "PNG!");
    ProcessState::reset();
    EXPECT_TRUE(closedByClient.get());
    close(listener);
}

} // namespace
