#include "KitTest.h"
#include "LoopbackServer.h"

#include "foundation/RunLoop.h"
#include "services/http/ModelHttpClient.h"
#include "services/http/NSURLError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class OncePostingClient : public ModelHttpClient {
    friend class ModelHttpClient;
    explicit OncePostingClient(const std::string& url)
        : ModelHttpClient(url)
    {
    }
};

// A post may change something on the server (ship an order): whatever becomes of the connection
// it travels on, it reaches the server at most once, and a connection the server let go while it
// idled costs no failure.
struct PostOnceTest : KitTest {
    struct Outcome {
        bool replied { false };
        long errorCode { 0 };
    };

    Outcome post(const std::string& path)
    {
        std::optional<Outcome> outcome;
        client->POST(path, { { "orderId", 1506010001543 } }, [&](const std::optional<HttpResponse>& response, NSErrorPtr error) {
            outcome = Outcome { response.has_value() && !error, error ? error->code : 0 };
        });
        EXPECT_TRUE(RunLoop::main().waitUntil([&] { return outcome.has_value(); }, 30.0)) << path;
        return outcome.value_or(Outcome {});
    }

    LoopbackServer server;
    std::shared_ptr<OncePostingClient> client { ModelHttpClient::create<OncePostingClient>(server.baseURL()) };
};

TEST_F(PostOnceTest, APostTheServerReadAndHungUpOnArrivesOnceAndFails)
{
    server.on("/warm.do", { 200, "application/json", R"({"head":{"status":200}})" });
    server.on("/deliver.do", { 200, "application/json", R"({"head":{"status":200}})", LoopbackServer::Mode::HangUpOnce });
    // A connection the transfer library would gladly reuse for the next post.
    ASSERT_TRUE(post("warm.do").replied);

    auto outcome = post("deliver.do");
    EXPECT_FALSE(outcome.replied);
    EXPECT_EQ(outcome.errorCode, NSURLErrorNetworkConnectionLost);
    EXPECT_EQ(server.requestCount("/deliver.do"), 1) << "nothing sends it again";
}

TEST_F(PostOnceTest, APostAfterTheServerClosedItsIdleConnectionsSucceedsOnce)
{
    server.on("/warm.do", { 200, "application/json", R"({"head":{"status":200}})" });
    server.on("/deliver.do", { 200, "application/json", R"({"head":{"status":200}})" });
    ASSERT_TRUE(post("warm.do").replied);
    server.closeIdleConnections();
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return server.openConnections() == 0; }, 30.0));

    EXPECT_TRUE(post("deliver.do").replied);
    EXPECT_EQ(server.requestCount("/deliver.do"), 1);
}

}
