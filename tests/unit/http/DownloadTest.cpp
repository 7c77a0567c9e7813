#include "LoggedKitTest.h"
#include "HTTPTestServer.h"

#include "foundation/RunLoop.h"
#include "services/http/CurlSession.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/NSURLError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Downloads (pictures and other files) through the plain GET: larger bounds than an API reply,
// and redirects followed only where they cannot leak or downgrade.
struct DownloadTest : LoggedKitTest {
    HTTPReply get(const std::string& URL)
    {
        std::optional<HTTPReply> reply;
        HTTPDataClient::GET(URL, [&](const HTTPReply& r) { reply = r; });
        EXPECT_TRUE(RunLoop::main().waitUntil([&] { return reply.has_value(); }, 10.0)) << URL;
        return reply.value_or(HTTPReply {});
    }
    std::string origin(const char* host) const { return std::string("http://") + host + ":" + std::to_string(server.port); }

    HTTPTestServer server;
};

TEST(DownloadRedirects, FollowedOnlyWithinHttpsOrOnTheSameOrigin)
{
    struct Case {
        const char* from;
        const char* to;
        const char* refusal; // nullptr: followed
    };
    const Case cases[] = {
        { "https://cdn.example/a.png", "https://img.example/b.png", nullptr },
        { "http://127.0.0.1:8080/a.png", "http://127.0.0.1:8080/b.png", nullptr },
        { "https://shop.example/a.png", "https://shop.example:443/b.png", nullptr },
        { "https://shop.example/a.png", "http://shop.example/a.png", "it leaves https" },
        { "https://shop.example/a.png", "http://other.example/a.png", "it leaves https" },
        { "http://127.0.0.1:8080/a.png", "http://127.0.0.1:8081/a.png", "it leaves the origin over plain http" },
        { "http://127.0.0.1:8080/a.png", "http://localhost:8080/a.png", "it leaves the origin over plain http" },
        { "http://shop.example/a.png", "https://other.example/a.png", "it leaves the origin over plain http" },
        { "https://shop.example/a.png", "https://user:secret@other.example/a.png", "the new address carries credentials" },
        { "http://127.0.0.1:8080/a.png", "http://user@127.0.0.1:8080/b.png", "the new address carries credentials" },
        { "https://shop.example/a.png", "ftp://shop.example/a.png", "the new address is not an http or https address" },
        { "https://shop.example/a.png", "file:///etc/passwd", "the new address is not an http or https address" },
    };
    for (const auto& c : cases) {
        auto refusal = CurlSession::redirectRefusal(c.from, c.to);
        EXPECT_EQ(refusal.value_or("followed"), c.refusal ? c.refusal : "followed") << c.from << " -> " << c.to;
    }
}

TEST_F(DownloadTest, ARedirectIsFollowedOnlyWhereThePolicyAllows)
{
    server.on("/logo.png", { 200, "image/png", "PNG bytes" });
    struct Case {
        const char* name;
        std::string location;
        long status;
        std::string body;
        bool reachesTarget;
    };
    const Case cases[] = {
        { "same origin, relative", "/logo.png", 200, "PNG bytes", true },
        { "same origin, absolute", origin("127.0.0.1") + "/logo.png", 200, "PNG bytes", true },
        { "another origin over http", origin("localhost") + "/logo.png", 302, "", false },
        { "credentials in the new address", "http://user:pw@127.0.0.1:" + std::to_string(server.port) + "/logo.png", 302, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/moved.png", { 302, "application/octet-stream", "", HTTPTestServer::Mode::Answer, { { "Location", c.location } } });
        const int before = server.requestCount("/logo.png");
        HTTPReply reply = get(origin("127.0.0.1") + "/moved.png");
        EXPECT_FALSE(reply.transportError);
        EXPECT_EQ(reply.statusCode, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(server.requestCount("/logo.png") - before, c.reachesTarget ? 1 : 0);
        EXPECT_EQ(reply.URL, origin("127.0.0.1") + (c.reachesTarget ? "/logo.png" : "/moved.png"));
    }
    EXPECT_TRUE(logged("/moved.png to " + origin("localhost") + "/logo.png is not followed: it leaves the origin over plain http"));
}

TEST_F(DownloadTest, ARedirectLoopEndsAsTooManyRedirects)
{
    server.on("/a.png", { 302, "application/octet-stream", "", HTTPTestServer::Mode::Answer, { { "Location", "/b.png" } } });
    server.on("/b.png", { 302, "application/octet-stream", "", HTTPTestServer::Mode::Answer, { { "Location", "/a.png" } } });
    HTTPReply reply = get(origin("127.0.0.1") + "/a.png");
    ASSERT_TRUE(reply.transportError);
    EXPECT_EQ(reply.transportError->code, NSURLErrorHTTPTooManyRedirects);
    EXPECT_EQ(server.requestCount("/a.png") + server.requestCount("/b.png"), 6);
}

TEST_F(DownloadTest, APictureMayBeLargerThanAReplyButNotWithoutBound)
{
    struct Case {
        const char* name;
        HTTPTestServer::Reply reply;
        bool read;
    };
    const Case cases[] = {
        { "larger than an API reply", { 200, "image/png", std::string(kMaximumReplyLength * 2, 'p') }, true },
        { "at the download bound", { 200, "image/png", std::string(kMaximumDownloadLength, 'p') }, true },
        { "past it, of declared length", { 200, "image/png", std::string(kMaximumDownloadLength + 1, 'p') }, false },
        { "past it once inflated", { 200, "text/plain", std::string(kMaximumDownloadLength + 1, 'p') }, false },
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
    EXPECT_TRUE(logged("/big.png is larger than 16777216 bytes and is dropped"));
}

} // namespace
