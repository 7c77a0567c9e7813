/*
 * Checks the service from its fixture file through sign-in, the request envelope and its errors,
 * the token requirement, the reply envelope of each interface and the update check. Faults in the
 * envelope itself answer with an HTTP error status and a JSON body carrying status_code and
 * message. A refusal by an interface instead arrives in a normal JSON reply as head.status: 301
 * for refused input, 302 for a missing or unknown token. The offered update version can be changed
 * through a control path or setOfferedVersion, and reset brings back the one in the fixture.
 */
#include "MerchantTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using json = nlohmann::json;

// Each case writes a fixture file, or none, and builds a service from it; the service must be
// invalid, say why, and refuse to start with -1.
TEST(MerchantServiceFixture, BadFixtureFilesLeaveTheServiceInvalid)
{
    struct Case {
        const char* name;
        const char* content; // nullptr: no file at all
    };
    const Case cases[] = {
        { "missing file", nullptr },
        { "not JSON", "{ \"operators\": [" },
        { "operators not an array", R"({"operators": 1, "orders": [], "merchants": [], "stores": [], "expressCompanies": []})" },
        { "password in the clear",
            R"({"operators": [{"name": "x", "sysUserId": 1, "merchantId": 1, "passwordMd5": "demo123"}],
                "orders": [], "merchants": [], "stores": [], "expressCompanies": []})" },
        { "server version not text",
            R"({"operators": [], "orders": [], "merchants": [], "stores": [], "expressCompanies": [], "serverVersion": 5})" },
        { "order without an id",
            R"({"operators": [], "orders": [{"storeId": 1, "order": {"merchantId": 1}}],
                "merchants": [], "stores": [], "expressCompanies": []})" },
    };
    // The process id keeps the path apart from other test processes running at the same time.
    auto path = std::filesystem::temp_directory_path() / ("merchant-fixture-" + std::to_string(::getpid()) + ".json");
    for (const auto& c : cases) {
        // The file is removed before each case, so the missing-file case never finds text left by
        // the one before.
        std::filesystem::remove(path);
        if (c.content)
            std::ofstream(path) << c.content;
        MerchantService service(path.string());
        EXPECT_FALSE(service.isValid()) << c.name;
        EXPECT_FALSE(service.loadError().empty()) << c.name;
        EXPECT_EQ(service.start(0), -1) << c.name;
    }
    std::filesystem::remove(path);
}

TEST_F(MerchantServiceTest, SignInAnswersTheOperatorAndAFreshToken)
{
    // The password is sent as passwordDigest of the plain text, not the plain text, which is
    // refused below.
    json reply = post(signinPath, { { "sysUserName", "demo" }, { "password", MerchantService::passwordDigest("demo123") },
                                      { "deviceId", "d" }, { "os", "2" } });
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply["head"]["status"], 200);
    EXPECT_EQ(reply["head"]["id"], "storeOpSignin");
    EXPECT_TRUE(reply["head"]["beginTime"].is_number());
    EXPECT_TRUE(reply["head"]["endTime"].is_number());
    const json& body = reply["body"];
    EXPECT_EQ(body["token"].get<std::string>().size(), 32u);
    EXPECT_EQ(body["sysUser"]["sysUserId"], 1001);
    EXPECT_EQ(body["sysUser"]["name"], "demo");
    EXPECT_EQ(body["store"]["storeId"], 1);
    EXPECT_EQ(body["merchant"]["merchantId"], 1);
    // rfind from position 0 is a prefix test: the logo URL must start with the service's base URL.
    EXPECT_EQ(body["merchant"]["logo"].get<std::string>().rfind(service().baseUrl(), 0), 0u);
    EXPECT_EQ(body["menuList"], json({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(body["roleName"], "店长");
    EXPECT_EQ(body["operationList"].size(), 2u);
    // The reply must not echo the password digest anywhere in its body.
    EXPECT_EQ(body.dump().find(MerchantService::passwordDigest("demo123")), std::string::npos);

    // Every sign-in issues a new token, so a second sign-in never repeats the first token.
    EXPECT_NE(signIn("demo", "demo123"), body["token"]);

    // The boss has no store, so its reply lacks the store member but still names the merchant.
    json boss = post(signinPath, { { "sysUserName", "boss" }, { "password", MerchantService::passwordDigest("boss123") } });
    EXPECT_EQ(boss["head"]["status"], 200);
    EXPECT_FALSE(boss["body"].contains("store"));
    EXPECT_EQ(boss["body"]["merchant"]["name"], "悦享生活超市");
}

// A wrong password, the plain text in place of the digest, an unknown user and a name with a
// trailing blank all get one message; a missing, empty or non-text password gets another. No
// refused reply carries a token.
TEST_F(MerchantServiceTest, SignInRefusals)
{
    struct Case {
        const char* name;
        json body;
        const char* exception;
    };
    const Case cases[] = {
        { "wrong password", { { "sysUserName", "demo" }, { "password", MerchantService::passwordDigest("demo124") } },
            "用户名或密码错误" },
        { "password in the clear", { { "sysUserName", "demo" }, { "password", "demo123" } }, "用户名或密码错误" },
        { "unknown user", { { "sysUserName", "nobody" }, { "password", MerchantService::passwordDigest("demo123") } },
            "用户名或密码错误" },
        { "user name with a blank", { { "sysUserName", "demo " }, { "password", MerchantService::passwordDigest("demo123") } },
            "用户名或密码错误" },
        { "empty password", { { "sysUserName", "demo" }, { "password", "" } }, "用户名或密码不能为空" },
        { "no members", json::object(), "用户名或密码不能为空" },
        { "password not text", { { "sysUserName", "demo" }, { "password", 42 } }, "用户名或密码不能为空" },
    };
    for (const auto& c : cases) {
        json reply = post(signinPath, c.body);
        ASSERT_TRUE(reply.is_object()) << c.name;
        EXPECT_EQ(reply["head"]["status"], 301) << c.name;
        EXPECT_EQ(reply["head"]["exception"], c.exception) << c.name;
        EXPECT_FALSE(reply["body"].contains("token")) << c.name;
    }
}

TEST_F(MerchantServiceTest, MalformedRequestsGetAnHttpErrorWithAJsonBody)
{
    // A valid update-check envelope with an empty token; each case below breaks one part of it.
    json good = requestEnvelope(updatePath, { { "os", 2 } }, "");
    // Copies the good envelope, drops one head member and returns the serialized text.
    auto without = [&](const char* key) {
        json envelope = good;
        envelope["head"].erase(key);
        return envelope.dump();
    };
    json wrongId = good;
    wrongId["head"]["id"] = "storeOpSignin";
    json numberToken = good;
    numberToken["head"]["token"] = 7;
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        const char* contentType;
        int status;
    };
    // Each case sets the HTTP status expected, and the JSON error body must repeat it as
    // status_code: 400 for a malformed envelope or a head id that does not match the path, 415 for
    // a form content type, 404 for an unknown path.
    const Case cases[] = {
        { "not JSON", updatePath, "head=1", "application/json", 400 },
        { "an array", updatePath, "[]", "application/json", 400 },
        { "no head", updatePath, R"({"body": {}})", "application/json", 400 },
        { "no body", updatePath, R"({"head": {"token": "", "id": "checkUpdate", "appUUID": "", "version": "1", "selectCityId": "2"}})",
            "application/json", 400 },
        { "no appUUID", updatePath, without("appUUID"), "application/json", 400 },
        { "no selectCityId", updatePath, without("selectCityId"), "application/json", 400 },
        { "no version", updatePath, without("version"), "application/json", 400 },
        { "head id of another interface", updatePath, wrongId.dump(), "application/json", 400 },
        { "token not text", updatePath, numberToken.dump(), "application/json", 400 },
        { "form content type", updatePath, good.dump(), "application/x-www-form-urlencoded", 415 },
        { "unknown interface", "merchant-service/interface/order/nothing.do", good.dump(), "application/json", 404 },
    };
    auto http = client();
    for (const auto& c : cases) {
        auto result = http.Post(("/" + c.path).c_str(), c.body, c.contentType);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        json body = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.name;
        EXPECT_EQ(body["status_code"], c.status) << c.name;
        EXPECT_FALSE(body["message"].get<std::string>().empty()) << c.name;
    }
    // A head without a token is well formed: the update check and sign-in need none.
    EXPECT_EQ(http.Post(("/" + std::string(updatePath)).c_str(), without("token"), "application/json")->status, 200);
}

// For each interface behind sign-in an empty token, a well-formed but unknown token and a head
// without any token member must all give head.status 302.
TEST_F(MerchantServiceTest, EveryInterfaceAfterSignInNeedsAKnownToken)
{
    const char* paths[] = { homePath, detailPath, postListPath, quickListPath, rechargeListPath, searchPath, rechargePath,
        pickupPath, expressPath, deliverPath };
    std::string token = signIn("demo", "demo123");
    ASSERT_FALSE(token.empty());
    for (const char* path : paths) {
        for (const std::string& candidate : { std::string(), std::string("0123456789ABCDEF0123456789ABCDEF") }) {
            json reply = post(path, json::object(), candidate);
            ASSERT_TRUE(reply.is_object()) << path;
            EXPECT_EQ(reply["head"]["status"], 302) << path << " token '" << candidate << "'";
        }
        json envelope = requestEnvelope(path, json::object(), token);
        envelope["head"].erase("token");
        auto result = client().Post(("/" + std::string(path)).c_str(), envelope.dump(), "application/json");
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(json::parse(result->body)["head"]["status"], 302) << path << " without a token member";
    }
    // After all those refusals the real token still works.
    EXPECT_EQ(post(expressPath, json::object(), token)["head"]["status"], 200);
}

// Every interface must answer HTTP 200 with Content-Type application/json, head.status 200, a head
// id equal to interfaceName of its path, and the JSON pointer given in the case.
TEST_F(MerchantServiceTest, EveryInterfaceAnswersItsReplyShape)
{
    std::string token = signIn("demo", "demo123");
    struct Case {
        const char* path;
        json body;
        const char* keyPath; // present in a successful reply
    };
    // JSON pointer array indexes count from 0, so /body/menuList/6 is the seventh menu entry.
    const Case cases[] = {
        { updatePath, { { "os", 2 } }, "/body/versionInfo/versionNo" },
        { signinPath, { { "sysUserName", "clerk" }, { "password", MerchantService::passwordDigest("clerk123") } },
            "/body/sysUser/sysUserId" },
        { homePath, { { "menuList", { 1, 2, 3, 4, 5, 6, 7 } } }, "/body/menuList/6/orderCount" },
        { detailPath, { { "orderId", pickupAwaiting } }, "/body/pickUp/name" },
        { postListPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 1 }, { "postType", 2 } },
            "/body/orderList/list/0/orderPost/starPickUpCode" },
        { quickListPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 } },
            "/body/orderList/hasMore" },
        { rechargeListPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "pageType", 0 }, { "postType", 0 } },
            "/body/orderList/list/0/order/orderId" },
        { searchPath, { { "startIdx", 0 }, { "pageSize", 10 }, { "keyword", "龙井" } }, "/body/orderList/list/0/order" },
        { rechargePath, { { "orderId", rechargeAwaiting }, { "merchantMessage", "" } }, "/body" },
        { pickupPath, { { "orderId", pickupAwaiting }, { "pickUpCode", "482913" } }, "/body" },
        { expressPath, json::object(), "/body/expressList/0/expressId" },
        { deliverPath,
            { { "orderId", expressAwaitingShipment }, { "merchantMessage", "" }, { "expressId", 101 },
                { "expressName", "顺丰速运" }, { "expressOrderNo", "SF100" } },
            "/body" },
    };
    for (const auto& c : cases) {
        auto result = client().Post(("/" + std::string(c.path)).c_str(), requestEnvelope(c.path, c.body, token).dump(),
            "application/json");
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, 200) << c.path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json") << c.path;
        json reply = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(reply.is_object()) << c.path;
        EXPECT_EQ(reply["head"]["status"], 200) << c.path << ": " << reply["head"]["exception"];
        EXPECT_EQ(reply["head"]["id"], interfaceName(c.path)) << c.path;
        EXPECT_TRUE(reply.contains(json::json_pointer(c.keyPath))) << c.path << " lacks " << c.keyPath;
    }
}

TEST_F(MerchantServiceTest, UpdateCheckComparesTheClientVersion)
{
    struct Case {
        const char* version;
        bool hasNewVersion;
    };
    const Case cases[] = { { "0.9.8", true }, { "0.9.9.1", true }, { "1.0.0", false }, { "1.0.0.7", false }, { "1.10", false } };
    for (const auto& c : cases) {
        json envelope = requestEnvelope(updatePath, { { "os", 2 } }, "");
        envelope["head"]["version"] = c.version;
        auto result = client().Post(("/" + std::string(updatePath)).c_str(), envelope.dump(), "application/json");
        ASSERT_TRUE(result) << c.version;
        json reply = json::parse(result->body);
        EXPECT_EQ(reply["body"]["hasNewVersion"], c.hasNewVersion) << c.version;
        EXPECT_EQ(reply["body"]["isForce"], false) << c.version;
        EXPECT_FALSE(reply["body"]["versionInfo"]["downloadUrl"].get<std::string>().empty()) << c.version;
    }
}

namespace {

// The control that lets a person see the update offer: the service offers a newer version.
TEST_F(MerchantServiceTest, AnOfferedVersionIsWhatTheUpdateCheckAnnounces)
{
    // Sends an update check that claims the given client version; a failed request gives a null
    // JSON value instead of throwing.
    auto check = [&](const char* clientVersion) {
        json envelope = requestEnvelope(updatePath, { { "os", 2 } }, "");
        envelope["head"]["version"] = clientVersion;
        auto result = client().Post(("/" + std::string(updatePath)).c_str(), envelope.dump(), "application/json");
        return result ? json::parse(result->body) : json();
    };
    ASSERT_TRUE(client().Post("/__control/update", R"({"versionNo": "9.0.0"})", "application/json"));
    json reply = check("1.0.0.3");
    EXPECT_EQ(reply["body"]["hasNewVersion"], true) << reply;
    EXPECT_EQ(reply["body"]["versionInfo"]["versionNo"], "9.0.0") << reply;
    auto refused = client().Post("/__control/update", R"({"versionNo": 9})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    // A reset brings back the fixture's version.
    service().reset();
    EXPECT_EQ(check("1.0.0.3")["body"]["hasNewVersion"], false);
    // setOfferedVersion changes the offer directly, without the control path.
    service().setOfferedVersion("2.0");
    EXPECT_EQ(check("1.0.0.3")["body"]["versionInfo"]["versionNo"], "2.0");
}

}
