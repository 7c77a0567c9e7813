/*
 * Drives the fault switches of MerchantService and checks what a plain client sees. Faults are set
 * per path, either through service().setFault or as JSON posted to /__control/fault, and last
 * until their times run out or clearFaults or reset is called; the fixture resets the service
 * before each test. Other tests cover the control reset, last and count endpoints, a reset sent
 * with no body over a raw socket, image serving, and stopping a service while a request is held
 * open.
 */
#include "MerchantTestSupport.h"
#include "HangGuard.h"

#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using json = nlohmann::json;
using Fault = MerchantService::Fault;

namespace {

// Paths are kept without the leading slash, which the HTTP request line needs.
std::string pathOf(const char* path)
{
    return std::string("/") + path;
}

// Sends `request` as it is and answers what comes back (a server waiting for more keeps the
// answer back until the hang guard runs out).
std::string rawExchange(int port, const std::string& request)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout { kHangGuard.count(), 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Stays empty when connecting fails, the request is not sent in full, or nothing arrives
    // before the receive timeout set from kHangGuard; only the first recv, at most 4096 bytes, is
    // kept.
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            reply.assign(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return reply;
}

} // namespace

TEST_F(MerchantServiceTest, EachFaultKindAsARawClientSeesIt)
{
    const std::string token = signIn("demo", "demo123");
    const json custom = { { "body", { { "orderList", json::object() } } } };
    struct Case {
        const char* name;
        Fault fault;
        bool answered;
        int httpStatus;
        std::string contentType;
        // What the body must be: a reply with this head status, the error body, empty, not JSON, or `custom`.
        enum class Body { Head200, Head, ErrorJson, Empty, NotJson, Custom } body;
        int headStatus;
    };
    // answered false marks the dropped connection, for which Post gives no result; the Head cases
    // expect the head to carry the fault's status and message along with the quick-list interface
    // id.
    const Case cases[] = {
        { "head status 301", Fault::headStatus(301, "订单已被处理"), true, 200, "application/json", Case::Body::Head, 301 },
        { "head status 305", Fault::headStatus(305, "http://127.0.0.1/maintenance"), true, 200, "application/json",
            Case::Body::Head, 305 },
        { "HTTP 500 with a JSON body", Fault::httpError(500), true, 500, "application/json", Case::Body::ErrorJson, 0 },
        { "HTTP 503 without a body", Fault::httpError(503, false), true, 503, "", Case::Body::Empty, 0 },
        { "not JSON", Fault::notJson(), true, 200, "application/json", Case::Body::NotJson, 0 },
        { "wrong content type", Fault::wrongContentType(), true, 200, "text/html", Case::Body::Head200, 200 },
        { "delay", Fault::delay(30), true, 200, "application/json", Case::Body::Head200, 200 },
        { "whole reply", Fault::replyWith(custom), true, 200, "application/json", Case::Body::Custom, 0 },
        { "dropped connection", Fault::drop(), false, 0, "", Case::Body::Empty, 0 },
    };
    // Each setFault on the same path replaces the fault before it, so every case sees only its
    // own.
    for (const auto& c : cases) {
        service().setFault(quickListPath, c.fault);
        auto result = client().Post(pathOf(quickListPath).c_str(),
            requestEnvelope(quickListPath, { { "startIdx", 0 }, { "pageSize", 10 } }, token).dump(), "application/json");
        ASSERT_EQ(static_cast<bool>(result), c.answered) << c.name;
        if (!c.answered)
            continue;
        EXPECT_EQ(result->status, c.httpStatus) << c.name;
        EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType) << c.name;
        // Parsing without exceptions turns a body that is not JSON into a discarded value, which
        // the NotJson case checks.
        json body = json::parse(result->body, nullptr, false);
        switch (c.body) {
        // A wrong content type and a delay still send the normal list page, with head status 200.
        case Case::Body::Head200:
            EXPECT_EQ(body["head"]["status"], 200) << c.name;
            EXPECT_TRUE(body["body"]["orderList"]["list"].is_array()) << c.name;
            break;
        case Case::Body::Head:
            EXPECT_EQ(body["head"]["status"], c.headStatus) << c.name;
            EXPECT_EQ(body["head"]["exception"], c.fault.message) << c.name;
            EXPECT_EQ(body["head"]["id"], "getQuickPassOrdersForMerchant") << c.name;
            break;
        case Case::Body::ErrorJson:
            EXPECT_EQ(body["status_code"], c.httpStatus) << c.name;
            EXPECT_TRUE(body["message"].is_string()) << c.name;
            break;
        case Case::Body::Empty:
            EXPECT_TRUE(result->body.empty()) << c.name;
            break;
        case Case::Body::NotJson:
            EXPECT_TRUE(body.is_discarded()) << c.name;
            break;
        case Case::Body::Custom:
            EXPECT_EQ(body, custom) << c.name;
            break;
        }
        // Only the path given is touched.
        EXPECT_EQ(post(expressPath, json::object(), token)["head"]["status"], 200) << c.name;
    }
    // With the faults cleared, the same path answers normally again.
    service().clearFaults();
    EXPECT_EQ(listPage(quickListPath, token, 0, 0, 0)["head"]["status"], 200);
}

TEST_F(MerchantServiceTest, FaultsStopAfterTheirCountAndOnReset)
{
    const std::string token = signIn("demo", "demo123");
    Fault once = Fault::headStatus(302, "");
    // With times set to 1, the fault is spent on the first matching request and the second gets
    // the normal reply.
    once.times = 1;
    // The path is given with a leading slash here and without one at the next setFault; both act
    // on the same endpoint.
    service().setFault("/" + std::string(expressPath), once);
    EXPECT_EQ(post(expressPath, json::object(), token)["head"]["status"], 302);
    EXPECT_EQ(post(expressPath, json::object(), token)["head"]["status"], 200);

    service().setFault(expressPath, Fault::drop());
    // reset drops the fault before any request can spend it.
    service().reset();
    EXPECT_EQ(post(expressPath, json::object(), token)["head"]["status"], 200);
}

TEST_F(MerchantServiceTest, ControlEndpointSetsFaultsAndShowsRequests)
{
    const std::string token = signIn("demo", "demo123");
    auto http = client();
    struct Case {
        json control;
        int httpStatus;
    };
    // Each control replaces the fault before it on pickupPath; an httpStatus of -1 marks the
    // dropped connection, which has times 1 so that only one request is lost.
    const Case cases[] = {
        { { { "path", pickupPath }, { "kind", "status" }, { "status", 301 }, { "exception", "提货码已失效" } }, 200 },
        { { { "path", pickupPath }, { "kind", "http" }, { "status", 502 }, { "body", false } }, 502 },
        { { { "path", pickupPath }, { "kind", "contentType" }, { "contentType", "text/plain" } }, 200 },
        { { { "path", pickupPath }, { "kind", "drop" }, { "times", 1 } }, -1 },
    };
    const json body = { { "orderId", pickupAwaiting }, { "pickUpCode", "000000" } };
    for (const auto& c : cases) {
        auto set = http.Post("/__control/fault", c.control.dump(), "application/json");
        ASSERT_TRUE(set);
        ASSERT_EQ(set->status, 200) << c.control;
        auto result = client().Post(pathOf(pickupPath).c_str(), requestEnvelope(pickupPath, body, token).dump(),
            "application/json");
        if (c.httpStatus < 0) {
            EXPECT_FALSE(result) << c.control;
            continue;
        }
        ASSERT_TRUE(result) << c.control;
        EXPECT_EQ(result->status, c.httpStatus) << c.control;
    }
    // The drop is spent, so the wrong pickup code gets the service's own answer.
    EXPECT_EQ(post(pickupPath, body, token)["head"]["exception"], "提货码错误");

    auto last = http.Get(("/__control/last?path=" + std::string(pickupPath)).c_str());
    ASSERT_TRUE(last);
    EXPECT_EQ(json::parse(last->body), requestEnvelope(pickupPath, body, token));
    EXPECT_EQ(service().lastRequest(pickupPath), requestEnvelope(pickupPath, body, token));
    // The four requests in the loop, the dropped one included, and the one above make 5.
    EXPECT_EQ(service().requestCount(pickupPath), 5);
    auto count = http.Get(("/__control/count?path=/" + std::string(pickupPath)).c_str());
    EXPECT_EQ(json::parse(count->body)["count"], 5);

    // Each of these is refused with HTTP 400 and a JSON status_code of 400: no path, an unknown
    // kind, an http fault with status 200, a reply with no body, and a delay that is not a number.
    const json badControls[] = {
        json::object(),
        { { "path", pickupPath }, { "kind", "explode" } },
        { { "path", pickupPath }, { "kind", "http" }, { "status", 200 } },
        { { "path", pickupPath }, { "kind", "reply" } },
        { { "path", pickupPath }, { "kind", "delay" }, { "delayMs", "soon" } },
    };
    for (const auto& control : badControls) {
        auto result = http.Post("/__control/fault", control.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << control;
        EXPECT_EQ(json::parse(result->body)["status_code"], 400) << control;
    }

    ASSERT_EQ(http.Post("/__control/fault", json({ { "path", pickupPath }, { "kind", "drop" } }).dump(), "application/json")
                  ->status,
        200);
    // reset clears the drop set just above, so the post gets a reply again, and last answers 404
    // for a path with no recorded request.
    ASSERT_EQ(http.Post("/__control/reset", "", "application/json")->status, 200);
    EXPECT_EQ(post(pickupPath, body, token)["head"]["status"], 301);
    EXPECT_EQ(http.Get(("/__control/last?path=" + std::string(expressPath)).c_str())->status, 404);
}

// What `curl -X POST` sends: no body and no length.
TEST_F(MerchantServiceTest, AControlResetNeedsNoBody)
{
    const std::string token = signIn("demo", "demo123");
    const json body = { { "orderId", pickupAwaiting }, { "pickUpCode", "000000" } };
    ASSERT_EQ(client().Post("/__control/fault", json({ { "path", pickupPath }, { "kind", "http" }, { "status", 502 } }).dump(),
                  "application/json")->status,
        200);
    // The request has no body and no Content-Length; the first 15 characters cover the status line
    // HTTP/1.1 200 OK.
    std::string reply = rawExchange(service().port(), "POST /__control/reset HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK") << reply;
    // The 502 fault is gone, so the wrong code gets its usual exception.
    EXPECT_EQ(post(pickupPath, body, token)["head"]["exception"], "提货码错误");
}

TEST_F(MerchantServiceTest, ServesFixtureImagesOnly)
{
    auto http = client();
    auto image = http.Get("/images/product-tea.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
    // A PNG file starts with one byte and then the letters PNG.
    EXPECT_EQ(image->body.substr(1, 3), "PNG");
    // A missing file and a climb out of the images folder, written plainly or percent-encoded, all
    // get 404.
    for (const char* path : { "/images/none.png", "/images/../merchant.json", "/images/%2e%2e/merchant.json" }) {
        auto result = http.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST(MerchantServiceLifetime, StopEndsADelayedRequestAndFreesThePort)
{
    const std::string expressListPath = "merchant-service/interface/order/getMerchantExpressList.do";
    // Uses its own service rather than the fixture's, since this test stops it.
    MerchantService service;
    int port = service.start(0);
    ASSERT_GT(port, 0);
    // The delay is long enough that only stop can end the request.
    service.setFault(expressListPath, Fault::delay(600000));
    auto pending = std::async(std::launch::async, [port, expressListPath] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(kHangGuard);
        return static_cast<bool>(http.Post(("/" + expressListPath).c_str(), "{}", "application/json"));
    });
    // Waits until the request has reached the service, so stop cuts off a request in progress.
    ASSERT_TRUE(service.waitForRequests(expressListPath, 1, kHangGuardSeconds));
    service.stop();
    EXPECT_FALSE(pending.get());
    EXPECT_EQ(service.port(), -1);

    MerchantService again;
    // A new service can listen on the same port straight away.
    EXPECT_EQ(again.start(port), port);
}
