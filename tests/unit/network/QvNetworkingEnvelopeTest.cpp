/*
 * Checks, against the loopback service, the envelope QvNetworking wraps around each POST and the
 * lines it writes to the log. The head carries token, id, appUUID, version and selectCityId. The
 * id is the path's last segment without ".do", so pickupByCode.do gives pickupByCode. The token is
 * changed only through setToken and persists across requests until it is replaced or cleared.
 * Replies are mapped through the client's path-to-class table, and the creation, request and
 * response log lines are checked with secrets masked. Each test starts from NetworkFixture's fresh
 * service, client and log capture.
 */
#include "NetworkFixture.h"
#include "HangGuard.h"

#include "Models/ErrorResponse.h"
#include "Models/QvModelPkgBase.h"
#include "Order/OrderListModel.h"
#include "QvKit/QvUtility.h"
#include "services/model/MappedModelClass.h"

#include "foundation/NSPathUtilities.h"

#include <filesystem>

namespace {

using QvNetworkingEnvelopeTest = NetworkFixture;

// signIn returns the token that the client now puts in every head.
TEST_F(QvNetworkingEnvelopeTest, HeadCarriesFiveMembersWithTheInterfaceNameAsId)
{
    std::string token = signIn();
    post(kPickupPath, { { "orderId", 1 }, { "pickUpCode", "000000" } });

    auto request = service.lastRequest(kPickupPath);
    ASSERT_TRUE(request);
    nlohmann::json expected = {
        { "token", token },
        { "id", "pickupByCode" },
        { "appUUID", TestBundle::kAppUUID },
        { "version", TestBundle::kBundleVersion },
        { "selectCityId", "2" },
    };
    // Compared as whole objects, so an extra or missing head member also fails; selectCityId goes
    // out as the text "2", not a number.
    EXPECT_EQ((*request)["head"], expected);
    EXPECT_EQ((*request)["body"], (nlohmann::json { { "orderId", 1 }, { "pickUpCode", "000000" } }));
    // After the post, the client's shared header still holds the last id it sent.
    EXPECT_EQ(client->header()["id"], "pickupByCode");
}

// Both posts are issued before either completes, yet each request's head carries its own id, so
// the id is fixed when a request is built rather than read later from the shared header. Each
// completion must also run exactly once.
TEST_F(QvNetworkingEnvelopeTest, TwoPostsInARowCarryTheirOwnIds)
{
    signIn();
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    client->POST(kDeliverPath, nlohmann::json::object(), [first](const std::optional<QvResponse>&, NSErrorPtr) { ++*first; });
    client->POST(kRechargePath, nlohmann::json::object(), [second](const std::optional<QvResponse>&, NSErrorPtr) { ++*second; });
    // The counters are shared_ptrs captured by value, so the completions never refer to locals;
    // the wait is bounded by the hang guard.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return *first && *second; }, kHangGuardSeconds));

    EXPECT_EQ((*service.lastRequest(kDeliverPath))["head"]["id"], "doDeliver");
    EXPECT_EQ((*service.lastRequest(kRechargePath))["head"]["id"], "doRechargeOrder");
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 1);
}

// Both an empty path and nullopt return no task. Neither calls the completion, even after the
// clock is moved well ahead, and neither writes a log line; the header id stays empty.
TEST_F(QvNetworkingEnvelopeTest, AbsentOrEmptyPathSendsNothingLogsNothingAndNeverCompletes)
{
    auto calls = std::make_shared<int>(0);
    auto completion = [calls](const std::optional<QvResponse>&, NSErrorPtr) { ++*calls; };
    RunLoop::main().runPending(); // the first reachability status is logged after this turn
    size_t linesBefore = logLines().size();

    EXPECT_EQ(client->POST(std::string(), nlohmann::json::object(), completion), nullptr);
    EXPECT_EQ(client->POST(std::nullopt, nlohmann::json::object(), completion), nullptr);
    RunLoop::main().runPending();
    // Moves the main loop's clock 60 seconds ahead, so any timer-driven completion would have
    // fired by now.
    RunLoop::main().advance(60);

    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(logLines().size(), linesBefore);
    // No post got far enough to set an id.
    EXPECT_EQ(client->header()["id"], "");
}

TEST_F(QvNetworkingEnvelopeTest, TokenStaysUntilReplacedAndAbsentTokenRemovesTheMember)
{
    // Before any sign-in the token member reads as empty.
    EXPECT_EQ(client->header()["token"], "");

    std::string first = signIn();
    post(kDeliverPath);
    post(kRechargePath);
    EXPECT_EQ((*service.lastRequest(kDeliverPath))["head"]["token"], first);
    EXPECT_EQ((*service.lastRequest(kRechargePath))["head"]["token"], first);

    // A return to the sign-in screen (a 302) leaves the token as it was.
    service.setFault(kDeliverPath, MerchantService::Fault::headStatus(302, "登录超时，请重新登录"));
    // The service answers with a 302, and the hook raises an alert. Dismissing it and clearing the
    // fault lets the next request go through normally, still carrying the first token.
    post(kDeliverPath);
    UIAlertView::dismissAllAlerts();
    service.clearFaults();
    post(kRechargePath);
    EXPECT_EQ((*service.lastRequest(kRechargePath))["head"]["token"], first);

    // A new session gives a different token, and the next request carries it in place of the old
    // one.
    std::string second = signIn();
    ASSERT_NE(second, first);
    post(kPickupPath);
    EXPECT_EQ((*service.lastRequest(kPickupPath))["head"]["token"], second);

    // Clearing the token removes the member from the head instead of sending it empty. That leaves
    // id, appUUID, version and selectCityId, which is four members.
    client->setToken(std::nullopt);
    post(kPickupPath);
    auto head = (*service.lastRequest(kPickupPath))["head"];
    EXPECT_FALSE(head.contains("token"));
    EXPECT_EQ(head.size(), 4u);
    EXPECT_FALSE(client->token()); // setToken never stores into the property
}

// The cache folder sits under the caches directory and exists as soon as the client is made.
// Posts, including one with a well-formed 200 reply, leave it empty.
TEST_F(QvNetworkingEnvelopeTest, NetCacheIsMadeAtCreationAndStaysEmpty)
{
    const std::string folder = NSCachesDirectoryPath() + "/netCache";
    EXPECT_EQ(QvNetworking::cacheFolderPath(), folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder));

    signIn();
    // A well-formed 200 reply, so at least one completed response passes through that could have
    // been cached.
    service.setFault(kPickupPath, MerchantService::Fault::replyWith(MerchantService::envelope("pickupByCode", 200, "", nlohmann::json::object())));
    post(kPickupPath);
    post(kDeliverPath);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(QvNetworkingEnvelopeTest, ReplyIsMappedToTheClassThePathTableNames)
{
    // All three paths used here map to QvModelPkgBase itself, and errors map to ErrorResponse; the
    // entries are compared by the address of the class object.
    auto table = client->modelClassesByResourcePath();
    for (const char* path : { kPickupPath, kDeliverPath, kRechargePath }) {
        ASSERT_TRUE(table.count(path)) << path;
        EXPECT_EQ(table[path], static_cast<const ModelClass*>(&QvModelPkgBase::modelClass())) << path;
    }
    EXPECT_EQ(client->errorModelClass(), static_cast<const ModelClass*>(&ErrorResponse::modelClass()));

    // A 200 envelope with an unrelated body. It maps to a plain QvModelPkgBase whose head has
    // status 200, the hook leaves it unmarked, and the response counts as usable.
    auto reply = MerchantService::envelope("doDeliver", 200, "", { { "ignored", "body" } });
    service.setFault(kDeliverPath, MerchantService::Fault::replyWith(reply));
    auto delivery = post(kDeliverPath);

    ASSERT_TRUE(delivery->response);
    EXPECT_FALSE(delivery->error);
    ASSERT_TRUE(delivery->response->result);
    EXPECT_EQ(delivery->response->result->className(), "QvModelPkgBase");
    ASSERT_TRUE(delivery->head());
    EXPECT_EQ(delivery->head()->status()->intValue(), 200);
    EXPECT_FALSE(delivery->headMarkedAtCompletion);
    EXPECT_TRUE(QvResponseIsUsable(delivery->response, delivery->error));
    EXPECT_EQ(delivery->calls, 1);
}

// Each order path, posted with a body its handler accepts, comes back as its own model class
// rather than QvModelPkgBase, and each response is usable.
TEST_F(QvNetworkingEnvelopeTest, OrderPathsReachTheirModelsOverTheWire)
{
    signIn();
    // Paging body shared by the four list paths: start at index 0 with a page size of ten.
    const nlohmann::json page = { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 1 }, { "postType", 1 }, { "storeId", 0 },
        { "keyword", "" } };
    struct Case {
        const char* path;
        nlohmann::json body;
        const char* model;
    };
    const Case cases[] = {
        { "merchant-service/interface/system/getMainPageInfoForMerchant.do", { { "menuList", { 1, 2 } } }, "QvModelMainPageInfo" },
        { "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do", page, "OrderListModel" },
        { "merchant-service/interface/order/getQuickPassOrdersForMerchant.do", page, "OrderListModel" },
        { "merchant-service/interface/order/getRechargOrdersForMerchant.do", page, "OrderListModel" },
        { "merchant-service/interface/order/searchOrdersForMerchant.do", page, "OrderListModel" },
        { "merchant-service/interface/order/getOrderDetailByIdForMerchant.do", { { "orderId", 1506010000100LL } }, "QvOrderDetail" },
        { "merchant-service/interface/order/getMerchantExpressList.do", nlohmann::json::object(), "QvdeliverCompanyModel" },
    };
    for (const auto& c : cases) {
        auto delivery = post(c.path, c.body);
        ASSERT_TRUE(delivery->response && delivery->response->result) << c.path;
        EXPECT_EQ(delivery->response->result->className(), c.model) << c.path;
        EXPECT_TRUE(QvResponseIsUsable(delivery->response, delivery->error)) << c.path;
    }
    // The pending express list: a full page, with more to come.
    auto list = std::dynamic_pointer_cast<OrderListModel>(post(cases[1].path, page)->response->result);
    // Reposts case 1 with the same page. The list holds ten entries, matching pageSize, and
    // hasMore reports that a further page exists.
    ASSERT_TRUE(list && list->list());
    EXPECT_EQ(list->list()->size(), 10u);
    EXPECT_TRUE(list->hasMore());
}

// With no base address in the settings, the rebuilt client returns no task. The completion still
// runs, with an error and no response, after the hook has shown the connection toast, and nothing
// reaches the service.
TEST_F(QvNetworkingEnvelopeTest, NoBaseAddressFailsEveryRequestWithAnError)
{
    auto settings = TestBundle::settings(service.baseUrl());
    settings["url"] = nlohmann::json::object(); // no address for this build
    bundle->writeSettings(settings);
    // Makes instance() build a new client that reads the rewritten settings; the existing one
    // would keep its old base address.
    QvNetworking::resetForTesting();
    client = QvNetworking::instance();

    // No request can be made, so there is no task; the completion still runs, after the hook.
    auto toastBefore = QvHud::toastHud();
    // Filled in by the completion; the bounded wait below keeps this frame alive until the
    // completion has run.
    NSErrorPtr error;
    bool completed = false;
    std::optional<std::string> toast;
    EXPECT_EQ(client->POST(kPickupPath, nlohmann::json::object(), [&](const std::optional<QvResponse>& response, NSErrorPtr e) {
        completed = true;
        error = e;
        EXPECT_FALSE(response);
        if (QvHud::toastHud() != toastBefore)
            toast = QvHud::toastHud()->detailsLabelText();
    }),
        nullptr);
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return completed; }, kHangGuardSeconds));
    EXPECT_TRUE(error);
    // The toast is read inside the completion, so finding it shows the hook had already run.
    EXPECT_EQ(toast, "未能连接到服务器");
    EXPECT_EQ(service.requestCount(kPickupPath), 0);
}

// --- the log ---

TEST_F(QvNetworkingEnvelopeTest, RequestLineReadsAddressThenEnvelope)
{
    // The request line starts with the "V " prefix, then the request marker and the full URL, and
    // then the envelope as parseable JSON with the token masked.
    signIn();
    post(kPickupPath, { { "orderId", 7 } });

    const std::string prefix = "net request====>\nURL:" + service.baseUrl() + kPickupPath + "\n";
    std::optional<std::string> line;
    // Keeps the last matching line; this test makes only one post.
    for (const auto& each : logLines())
        if (each.find("net request====>") != std::string::npos)
            line = each;
    ASSERT_TRUE(line);
    auto at = line->find(prefix);
    ASSERT_NE(at, std::string::npos) << *line;
    // rfind from position 0 tests only whether the line starts with "V ".
    EXPECT_EQ(line->rfind("V ", 0), 0u) << *line;

    // What follows the address is the envelope, readable as JSON, with the secrets masked.
    std::string printed = line->substr(at + prefix.size());
    // Parsing with exceptions off yields a discarded value on bad JSON instead of throwing, so a
    // malformed print fails the assertion and shows the text.
    auto envelope = nlohmann::json::parse(printed, nullptr, false);
    ASSERT_FALSE(envelope.is_discarded()) << printed;
    EXPECT_EQ(envelope["head"]["id"], "pickupByCode");
    // The head's token is printed as the masked marker, while the body's orderId is printed as
    // sent.
    EXPECT_EQ(envelope["head"]["token"], "<masked>");
    EXPECT_EQ(envelope["body"]["orderId"], 7);
}

TEST_F(QvNetworkingEnvelopeTest, NoLineHoldsTheTokenOrThePasswordDigestInTheClear)
{
    // A sign-in reply echoes a token; the body carries a password digest, as the sign-in does.
    const std::string replyToken = "reply-token-5ad0f3e1c2b4";
    const std::string digest = MerchantService::passwordDigest("demo123");
    std::string token = signIn();
    // The reply body echoes a token, so the response line must mask it too.
    nlohmann::json reply = MerchantService::envelope("pickupByCode", 200, "", { { "token", replyToken } });
    service.setFault(kPickupPath, MerchantService::Fault::replyWith(reply));
    // The body carries the user name in the clear and the password digest, which must be masked in
    // the request line.
    post(kPickupPath, { { "sysUserName", "demo" }, { "password", digest } });
    // Setting the echoed token writes a set-token line, which must show it masked.
    client->setToken(replyToken);

    auto lines = logLines();
    bool sawSetToken = false, sawRequest = false, sawResponse = false;
    for (const auto& line : lines) {
        // Each line is searched for all three secrets in the clear: the sign-in token, the echoed
        // token and the digest.
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(replyToken), std::string::npos) << line;
        EXPECT_EQ(line.find(digest), std::string::npos) << line;
        sawSetToken |= line.find("net set token(<masked>)") != std::string::npos;
        sawRequest |= line.find("net request====>") != std::string::npos;
        // The cache-response line is the response line, carrying the reply and its echoed token.
        sawResponse |= line.find("net cache response====>\nURL:") != std::string::npos;
    }
    EXPECT_TRUE(sawSetToken);
    EXPECT_TRUE(sawRequest);
    EXPECT_TRUE(sawResponse);
    // The rest of the lines still tell what happened.
    EXPECT_TRUE(memory->containsText("\"sysUserName\": \"demo\""));
    EXPECT_TRUE(memory->containsText("\"password\": \"<masked>\""));
}

// Creating the client logs its base address, the path-to-class map printed entry by entry, the
// initial empty token, and, after one loop turn, the reachability status.
TEST_F(QvNetworkingEnvelopeTest, CreationLogsBaseAddressMapEmptyTokenAndReachability)
{
    RunLoop::main().runPending(); // the first reachability status is announced after this turn
    auto lines = logLines();
    auto has = [&](const std::string& text) {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("net create client with base url(" + service.baseUrl() + ")"));
    // Matches the opening of the printed map, with kDeliverPath as its first entry.
    EXPECT_TRUE(has(std::string("net set map\n{\n    \"") + kDeliverPath + "\" = QvModelPkgBase;"));
    // Empty parentheses, because there is no token before sign-in.
    EXPECT_TRUE(has("net set token()"));
    EXPECT_TRUE(has("net status="));
}

}
