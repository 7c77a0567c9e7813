/*
 * Drives ModelHttpClient against a loopback server. Each test sets how a path answers, posts
 * through a TestClient whose table maps one path to a recording reply model, then checks the
 * completion's response, error domain and code, and thread. Outcome records what the completion
 * saw and how often it ran. post() waits for the first call, then runs pending main-loop work so a
 * second call would be counted. The cases cover content types, statuses, size bounds, redirects,
 * requests that cannot be made, refused and slow connections, teardown and concurrency, plus
 * masking in HttpResponse's description.
 */
#include "KitTest.h"
#include "LoopbackServer.h"

#include "foundation/RunLoop.h"
#include "services/http/NSURLError.h"
#include "services/http/ModelHttpClient.h"
#include "services/model/ModelPropertyList.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>

namespace {

// Maps name from the nested body.name key, so a mapped result shows which reply came back.
class HTTPTestReplyModel : public Model {
    MAPPED_MODEL(HTTPTestReplyModel, Model)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return KeyPaths { { "name", "body.name" } }; }
    std::optional<std::string> name;
};

// Maps the top-level message of an error body; the 404 JSON case expects a result of this class.
class HTTPTestErrorModel : public Model {
    MAPPED_MODEL(HTTPTestErrorModel, Model)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return KeyPaths { { "message", "message" } }; }
    std::optional<std::string> message;
};

}

MAPPED_MODEL_IMPLEMENTATION(HTTPTestReplyModel)
void HTTPTestReplyModel::declareProperties(ModelPropertyList& properties) { properties.add("name", &HTTPTestReplyModel::name); }

MAPPED_MODEL_IMPLEMENTATION(HTTPTestErrorModel)
void HTTPTestErrorModel::declareProperties(ModelPropertyList& properties) { properties.add("message", &HTTPTestErrorModel::message); }

namespace {

// Maps through the real class and notes whether it was asked on the main thread.
struct RecordingModelClass : ModelClass {
    // Only a reference to real is kept, so the wrapped class must outlive this wrapper.
    explicit RecordingModelClass(const ModelClass& real)
        : real(real)
    {
    }
    const std::string& name() const override { return real.name(); }
    std::shared_ptr<Model> modelFromJSON(const nlohmann::json& json) const override
    {
        // The counters are atomic because mapping may run on a worker thread while the test reads
        // them on the main thread.
        ++calls;
        if (RunLoop::main().isMainThread())
            ++callsOnMain;
        return real.modelFromJSON(json);
    }
    const ModelClass& real;
    mutable std::atomic<int> calls { 0 };
    mutable std::atomic<int> callsOnMain { 0 };
};

// The path has no leading slash, so posting resolves it below the client's base folder. Server
// routes prepend "/" to match.
const char* const replyPath = "merchant-service/interface/order/reply.do";

class TestClient : public ModelHttpClient {
    // Making create a friend lets it reach the private constructor, so a TestClient is made only
    // through create.
    friend class ModelHttpClient;
    explicit TestClient(const std::string& url)
        : ModelHttpClient(url)
    {
    }

public:
    ModelClassTable modelClassesByResourcePath() const override
    {
        // Counted so a test can check the table is asked for once, not on each reply.
        ++tableRequests;
        return { { replyPath, &replyClass } };
    }
    const ModelClass* errorModelClass() const override { return &errorClass; }

    // These are static, so the mapping counts outlast each fixture's client. Tests compare before
    // and after, not absolute values.
    static inline RecordingModelClass replyClass { HTTPTestReplyModel::modelClass() };
    static inline RecordingModelClass errorClass { HTTPTestErrorModel::modelClass() };
    mutable int tableRequests { 0 };
};

// What a completion saw; `calls` counts how often it ran.
struct Outcome {
    int calls { 0 };
    bool onMain { true };
    std::optional<HttpResponse> response;
    NSErrorPtr error;

    // The lambda captures this, so the Outcome must stay at the same address until its completion
    // has run. Each test keeps it in place across the wait.
    ModelHttpClient::Completion completion()
    {
        return [this](const std::optional<HttpResponse>& r, NSErrorPtr e) {
            ++calls;
            // Stays true only if every call ran on the main thread.
            onMain = onMain && RunLoop::main().isMainThread();
            response = r;
            error = std::move(e);
        };
    }
    // True once the completion has run, within 10 seconds of main-loop time.
    bool wait() { return RunLoop::main().waitUntil([this] { return calls > 0; }, 10.0); }
};

std::string resultName(const HttpResponse& response)
{
    // Gives the class name and the dumped JSON of its name or message, e.g. HTTPTestReplyModel:"A"
    // (dump keeps the quotes), or "none" when nothing was mapped.
    return response.result ? response.result->className() + ":" + response.result->valueForKey(response.result->className() == "HTTPTestReplyModel" ? "name" : "message").dump() : "none";
}

struct ModelHttpClientTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // Each test gets a fresh client over the server's root address.
        client = ModelHttpClient::create<TestClient>(server.baseURL());
    }

    // Posts and waits for the completion; then lets any stray second call show up.
    Outcome post(const std::string& path, const nlohmann::json& parameters = nlohmann::json::object())
    {
        Outcome outcome;
        client->POST(path, parameters, outcome.completion());
        EXPECT_TRUE(outcome.wait()) << path;
        // Lets a second, unwanted completion run now, so calls would show 2.
        RunLoop::main().runPending();
        return outcome;
    }

    LoopbackServer server;
    std::shared_ptr<TestClient> client;
};

TEST_F(ModelHttpClientTest, AsksForTheModelTableOnceAtCreation)
{
    // Creating the client already asked once; two posts must not ask again.
    EXPECT_EQ(client->tableRequests, 1);
    post(replyPath);
    post(replyPath);
    EXPECT_EQ(client->tableRequests, 1);
}

TEST_F(ModelHttpClientTest, RepliesGiveAResponseAnErrorOrBoth)
{
    const std::string success = R"({"head":{"status":200},"body":{"name":"A"}})";
    // 30000 nested arrays: well-formed JSON, but deeper than the client reads, so it counts as not
    // JSON.
    const std::string tooDeep = std::string(30000, '[') + std::string(30000, ']');
    struct Case {
        const char* name;
        std::string path;
        LoopbackServer::Reply reply;
        bool hasResponse;
        std::string result;
        std::string errorDomain;
        long errorCode;
    };
    // An error status keeps a response only when its body is JSON; otherwise the error stands
    // alone. A 200 whose body is cut off, empty or too deep gives the property-list corrupt error,
    // and a refused content type gives cannot-decode.
    const Case cases[] = {
        { "200 JSON on a table path maps to its class", replyPath, { 200, "application/json", success }, true, "HTTPTestReplyModel:\"A\"", "", 0 },
        { "charset parameter and odd case accepted", replyPath, { 200, "Application/JSON; charset=utf-8", success }, true, "HTTPTestReplyModel:\"A\"", "", 0 },
        { "text/javascript accepted", replyPath, { 200, "text/javascript", success }, true, "HTTPTestReplyModel:\"A\"", "", 0 },
        { "path not in the table has no result", "merchant-service/interface/other.do", { 200, "text/json", success }, true, "none", "", 0 },
        { "404 with JSON body gives the error model", replyPath, { 404, "application/json", R"({"status_code":404,"message":"gone"})" }, true, "HTTPTestErrorModel:\"gone\"", ResponseSerializationErrorDomain, NSURLErrorBadServerResponse },
        { "500 without JSON gives an error alone", replyPath, { 500, "text/plain", "Internal Server Error" }, false, "", ResponseSerializationErrorDomain, NSURLErrorBadServerResponse },
        { "200 text/html is refused", replyPath, { 200, "text/html", success }, false, "", ResponseSerializationErrorDomain, NSURLErrorCannotDecodeContentData },
        { "200 with a body that is not JSON", replyPath, { 200, "application/json", "{\"head\": " }, false, "", NSCocoaErrorDomain, NSPropertyListReadCorruptError },
        { "200 with an empty body", replyPath, { 200, "application/json", "" }, false, "", NSCocoaErrorDomain, NSPropertyListReadCorruptError },
        { "200 nested beyond the bound reads as not JSON", replyPath, { 200, "application/json", tooDeep }, false, "", NSCocoaErrorDomain, NSPropertyListReadCorruptError },
        { "500 nested beyond the bound gives an error alone", replyPath, { 500, "application/json", tooDeep }, false, "", ResponseSerializationErrorDomain, NSURLErrorBadServerResponse },
        { "connection dropped mid-reply", replyPath, { 200, "application/json", success, LoopbackServer::Mode::Drop }, false, "", NSURLErrorDomain, NSURLErrorNetworkConnectionLost },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is set with a leading slash, while the client is given the relative path.
        server.on("/" + c.path, c.reply);
        Outcome outcome = post(c.path);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMain);
        ASSERT_EQ(outcome.response.has_value(), c.hasResponse);
        if (c.hasResponse) {
            EXPECT_EQ(resultName(*outcome.response), c.result);
            EXPECT_EQ(outcome.response->statusCode, c.reply.status);
            // The response URL is the base address joined with the relative path.
            EXPECT_EQ(outcome.response->URL, server.baseURL() + c.path);
            EXPECT_FALSE(outcome.response->rawResult.is_null());
        }
        if (c.errorDomain.empty()) {
            // gtest builds the streamed message only when the check fails, that is when error is
            // set, so description() never runs on null.
            EXPECT_EQ(outcome.error, nullptr) << outcome.error->description();
            continue;
        }
        ASSERT_NE(outcome.error, nullptr);
        EXPECT_EQ(outcome.error->domain, c.errorDomain);
        EXPECT_EQ(outcome.error->code, c.errorCode);
        EXPECT_FALSE(outcome.error->localizedDescription.empty());
        // A bad-server-response error carries the HTTP status in userInfo; the default 0 would
        // show a missing key.
        if (c.errorCode == NSURLErrorBadServerResponse) {
            EXPECT_EQ(outcome.error->userInfo.value(HTTPStatusCodeKey, 0), c.reply.status);
        }
    }
}

// A reply is bounded as it arrives and once inflated; the server compresses JSON for a client
// that accepts it, so a large JSON body comes small over the wire. The bound is the client's
// setting: small here, so the cases move kilobytes.
TEST_F(ModelHttpClientTest, AReplyLargerThanTheBoundFailsWithoutGrowing)
{
    // The bound starts at kMaximumReplyLength until a test sets it.
    EXPECT_EQ(client->maximumReplyLength(), kMaximumReplyLength);
    const std::size_t bound = 32 * 1024;
    client->setMaximumReplyLength(bound);
    auto paddedReply = [](std::size_t length) {
        std::string head = R"({"body":{"name":"A"},"pad":")";
        // Pads to exactly length bytes: the 28-byte head, length minus 30 x's, then the quote and
        // brace. For 32768 that is 28 + 32738 + 2.
        return head + std::string(length - head.size() - 2, 'x') + "\"}";
    };
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        bool read;
    };
    // At the bound the reply is read. One byte over fails even though it is smaller on the wire,
    // since the inflated size counts. A plain body of declared length fails, and so does a 500 at
    // twice the bound.
    const Case cases[] = {
        { "JSON exactly at the bound", { 200, "application/json", paddedReply(bound) }, true },
        { "JSON one byte past it, compressed on the wire", { 200, "application/json", paddedReply(bound + 1) }, false },
        { "a large body of declared length", { 200, "application/octet-stream", std::string(bound + 1, 'x') }, false },
        { "an error status does not lift the bound", { 500, "application/json", paddedReply(bound * 2) }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on(std::string("/") + replyPath, c.reply);
        Outcome outcome = post(replyPath);
        EXPECT_EQ(outcome.calls, 1);
        if (c.read) {
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(resultName(*outcome.response), "HTTPTestReplyModel:\"A\"");
            continue;
        }
        EXPECT_FALSE(outcome.response);
        ASSERT_NE(outcome.error, nullptr);
        EXPECT_EQ(outcome.error->domain, NSURLErrorDomain);
        EXPECT_EQ(outcome.error->code, NSURLErrorDataLengthExceedsMaximum);
        // The message states the bound set above, 32 * 1024 = 32768.
        EXPECT_EQ(outcome.error->localizedDescription, "The reply is larger than 32768 bytes.");
    }
}

// The merchant's API is never redirected: a 3xx reply is the client's error reply, and the new
// address is never asked, so nothing the request carried goes anywhere else.
TEST_F(ModelHttpClientTest, ARedirectIsAnErrorReplyAndIsNeverFollowed)
{
    // An absolute Location that names the same server's port by host name.
    const std::string elsewhere = "http://localhost:" + std::to_string(server.port) + "/elsewhere.do";
    server.on("/elsewhere.do", { 200, "application/json", R"({"body":{"name":"moved"}})" });
    // Each redirect status is tried, some with a rooted Location and some with an absolute one.
    // The posted userName stands for data that must not be sent on.
    const std::pair<int, std::string> cases[] = { { 301, "/elsewhere.do" }, { 302, elsewhere }, { 303, "/elsewhere.do" },
        { 307, elsewhere }, { 308, "/elsewhere.do" } };
    for (const auto& [status, location] : cases) {
        SCOPED_TRACE(std::to_string(status) + " to " + location);
        server.on(std::string("/") + replyPath, { status, "text/html", "<a>moved</a>", LoopbackServer::Mode::Answer, { { "Location", location } } });
        Outcome outcome = post(replyPath, { { "userName", "staff" } });
        EXPECT_FALSE(outcome.response);
        ASSERT_NE(outcome.error, nullptr);
        EXPECT_EQ(outcome.error->domain, ResponseSerializationErrorDomain);
        EXPECT_EQ(outcome.error->code, NSURLErrorBadServerResponse);
        EXPECT_EQ(outcome.error->userInfo.value(HTTPStatusCodeKey, 0), status);
    }
    // /elsewhere.do was never requested, so no redirect was followed.
    EXPECT_EQ(server.requestCount("/elsewhere.do"), 0);
}

TEST_F(ModelHttpClientTest, MapsRepliesOnTheWorkerAndCompletesOnTheMainThread)
{
    server.on(std::string("/") + replyPath, { 200, "application/json", R"({"body":{"name":"A"}})" });
    // Read before posting, since the static counts carry over from earlier tests.
    int mappedBefore = TestClient::replyClass.calls;
    int mappedOnMainBefore = TestClient::replyClass.callsOnMain;
    Outcome outcome = post(replyPath);
    EXPECT_EQ(TestClient::replyClass.calls, mappedBefore + 1);
    // Mapping ran once and off the main thread, while the completion still ran on it.
    EXPECT_EQ(TestClient::replyClass.callsOnMain, mappedOnMainBefore);
    EXPECT_TRUE(outcome.onMain);
}

TEST_F(ModelHttpClientTest, MatchesThePathBelowABaseAddressWithAFolder)
{
    // Given without a trailing slash, the base gains one, so relative paths land below /gateway/.
    auto nested = ModelHttpClient::create<TestClient>(server.baseURL("/gateway"));
    ASSERT_TRUE(nested->baseURL());
    EXPECT_EQ(nested->baseURL()->absoluteString(), server.baseURL("/gateway/"));
    server.on(std::string("/gateway/") + replyPath, { 200, "application/json", R"({"body":{"name":"deep"}})" });
    Outcome outcome;
    nested->POST(replyPath, nlohmann::json::object(), outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(resultName(*outcome.response), "HTTPTestReplyModel:\"deep\"");
    // The same path reached as a complete address outside the base folder maps to nothing.
    server.on(std::string("/") + replyPath, { 200, "application/json", R"({"body":{"name":"top"}})" });
    Outcome outside;
    // A complete address at the server root: the request is made, but its path is not below
    // /gateway/, so the table gives no class.
    nested->POST(server.baseURL() + replyPath, nlohmann::json::object(), outside.completion());
    ASSERT_TRUE(outside.wait());
    ASSERT_TRUE(outside.response);
    EXPECT_EQ(resultName(*outside.response), "none");
}

TEST_F(ModelHttpClientTest, SendsTheParametersAsTakenWhenPosted)
{
    server.on(std::string("/") + replyPath, { 200, "application/json", "{}" });
    nlohmann::json parameters = { { "head", { { "id", "reply" } } }, { "body", { { "orderId", 42 }, { "note", "发货" } } } };
    Outcome outcome;
    // POST returns a running task at once.
    auto task = client->POST(replyPath, parameters, outcome.completion());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->state(), NSURLSessionDataTask::State::Running);
    // Changing the parameters after POST must not alter the body sent; it was taken when posted.
    parameters["head"]["id"] = "changed after posting";
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(task->state(), NSURLSessionDataTask::State::Completed);

    auto received = server.lastRequest();
    EXPECT_EQ(received.path, std::string("/") + replyPath);
    // The body parses back to the parameters as posted, including the non-ASCII note.
    EXPECT_EQ(nlohmann::json::parse(received.body), (nlohmann::json { { "head", { { "id", "reply" } } }, { "body", { { "orderId", 42 }, { "note", "发货" } } } }));
    auto header = [&](const char* name) {
        // A missing header reads as an empty string.
        auto it = received.headers.find(name);
        return it == received.headers.end() ? std::string() : it->second;
    };
    EXPECT_EQ(header("Content-Type"), "application/json");
    EXPECT_FALSE(header("User-Agent").empty());
    EXPECT_FALSE(header("Accept-Language").empty());
    EXPECT_EQ(task->originalRequest().URL, server.baseURL() + replyPath);
}

TEST_F(ModelHttpClientTest, KeepsAContentTypeTheSerializerAlreadyHas)
{
    // Set in lower case; the request must carry exactly one Content-Type, this value, with none
    // added beside it.
    client->requestSerializer()->setValue("application/json; charset=utf-8", "content-type");
    server.on(std::string("/") + replyPath, { 200, "application/json", "{}" });
    post(replyPath, { { "a", 1 } });
    auto received = server.lastRequest();
    EXPECT_EQ(received.headers.count("Content-Type"), 1u);
    EXPECT_EQ(received.headers.find("Content-Type")->second, "application/json; charset=utf-8");
}

TEST_F(ModelHttpClientTest, RequestsThatCannotBeMadeReturnNoTaskAndStillCompleteOnce)
{
    // An empty base text leaves the client without a base address.
    auto noBase = ModelHttpClient::create<TestClient>("");
    EXPECT_FALSE(noBase->baseURL());
    struct Case {
        const char* name;
        ModelHttpClient* client;
        std::string path;
        nlohmann::json parameters;
        std::string domain;
        long code;
    };
    // Each case fails before any connection: a bad address, an unsupported scheme, or parameters
    // that cannot be written as JSON.
    const Case cases[] = {
        { "relative path without a base address", noBase.get(), replyPath, nlohmann::json::object(), NSURLErrorDomain, NSURLErrorBadURL },
        { "address with spaces", client.get(), "http://127.0.0.1:1/a b", nlohmann::json::object(), NSURLErrorDomain, NSURLErrorBadURL },
        { "scheme other than http", client.get(), "ftp://127.0.0.1/a.do", nlohmann::json::object(), NSURLErrorDomain, NSURLErrorUnsupportedURL },
        { "parameters that are not UTF-8", client.get(), replyPath, { { "name", "\xff\xfe" } }, NSCocoaErrorDomain, NSPropertyListWriteInvalidError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        EXPECT_EQ(c.client->POST(c.path, c.parameters, outcome.completion()), nullptr);
        // calls is read right after POST returns, before the main loop has run.
        EXPECT_EQ(outcome.calls, 0) << "the completion must not run inside POST";
        ASSERT_TRUE(outcome.wait());
        // One more pass lets a stray second call show up.
        RunLoop::main().runPending();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.response);
        ASSERT_NE(outcome.error, nullptr);
        EXPECT_EQ(outcome.error->domain, c.domain);
        EXPECT_EQ(outcome.error->code, c.code);
    }
    // None of the failed requests reached the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ModelHttpClientTest, AnUnansweredConnectionIsRefused)
{
    // A bound socket that never listens refuses connections, and keeps its port from others.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 from the zeroed address lets the system choose a free port; getsockname reads it
    // back.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);

    Outcome outcome = post("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/" + replyPath);
    // The socket closes only after the post completes, so the port stays taken and refusing
    // throughout.
    close(fd);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.response);
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->domain, NSURLErrorDomain);
    EXPECT_EQ(outcome.error->code, NSURLErrorCannotConnectToHost);
}

TEST_F(ModelHttpClientTest, ASlowReplyTimesOut)
{
    // A short time-out that the stalled reply outlasts.
    client->requestSerializer()->setTimeoutInterval(0.3);
    server.on(std::string("/") + replyPath, { 200, "application/json", "{}", LoopbackServer::Mode::Stall });
    Outcome outcome = post(replyPath);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.response);
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->domain, NSURLErrorDomain);
    EXPECT_EQ(outcome.error->code, NSURLErrorTimedOut);
}

TEST_F(ModelHttpClientTest, TearingTheClientDownCompletesPendingRequestsOnceOnTheMainThread)
{
    server.on(std::string("/") + replyPath, { 200, "application/json", "{}", LoopbackServer::Mode::Stall });
    Outcome outcome;
    auto task = client->POST(replyPath, nlohmann::json::object(), outcome.completion());
    // Waits until the server holds the request, so teardown meets one in flight.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return server.requestCount() == 1; }, 10.0));
    // Tearing down the client must not run the completion inside reset.
    client.reset();
    EXPECT_EQ(outcome.calls, 0);
    ASSERT_TRUE(outcome.wait());
    RunLoop::main().runPending();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMain);
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->code, NSURLErrorCancelled);
    // The task still ends in the Completed state after being cancelled.
    EXPECT_EQ(task->state(), NSURLSessionDataTask::State::Completed);
}

TEST_F(ModelHttpClientTest, ConcurrentRequestsEachCompleteWithTheirOwnReply)
{
    // Four at once: the test server's listen backlog is five, and a full one delays connects.
    constexpr int count = 4;
    // Each path answers with its own n, so a reply delivered to the wrong completion would show.
    for (int i = 0; i < count; ++i)
        server.on("/r" + std::to_string(i) + ".do", { 200, "application/json", "{\"n\":" + std::to_string(i) + "}" });
    std::vector<Outcome> outcomes(count);
    for (int i = 0; i < count; ++i)
        client->POST("r" + std::to_string(i) + ".do", nlohmann::json::object(), outcomes[i].completion());
    ASSERT_TRUE(RunLoop::main().waitUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.calls > 0; });
    }, 10.0));
    RunLoop::main().runPending();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(outcomes[i].calls, 1);
        ASSERT_TRUE(outcomes[i].response);
        // Each completion saw its own n, so the replies did not cross.
        EXPECT_EQ(outcomes[i].response->rawResult["n"], i);
    }
}

// description() must hide the token and userPassword values, even inside a nested list, while
// keeping other text such as the name and status=200.
TEST(HttpResponseTest, DescriptionMasksSecrets)
{
    HttpResponse response;
    response.statusCode = 200;
    response.URL = "http://127.0.0.1/x.do";
    response.rawResult = { { "head", { { "status", 200 } } }, { "body", { { "token", "abc123" }, { "list", { { { "userPassword", "pw" } } } }, { "name", "店" } } } };
    std::string text = response.description();
    EXPECT_EQ(text.find("abc123"), std::string::npos);
    EXPECT_EQ(text.find("\"pw\""), std::string::npos);
    EXPECT_NE(text.find("店"), std::string::npos);
    EXPECT_NE(text.find("status=200"), std::string::npos);
}

}
