/*
 * Gives the merchant test fixture its one service for each suite and the request helpers that
 * build an envelope, post it and read the reply.
 */
#include "MerchantTestSupport.h"
#include "HangGuard.h"

MerchantService* MerchantServiceTest::s_service = nullptr;

void MerchantServiceTest::SetUpTestSuite()
{
    s_service = new MerchantService();
    ASSERT_TRUE(s_service->isValid()) << s_service->loadError();
    // start(0) answers the port the service listens on; the suite fails here when that port is not
    // positive.
    ASSERT_GT(s_service->start(0), 0);
}

void MerchantServiceTest::TearDownTestSuite()
{
    delete s_service;
    s_service = nullptr;
}

httplib::Client MerchantServiceTest::client()
{
    httplib::Client http("127.0.0.1", s_service->port());
    // Creates a fresh client for each call, with reads bounded by the hang guard.
    http.set_read_timeout(kHangGuard);
    return http;
}

std::string MerchantServiceTest::interfaceName(const std::string& path)
{
    std::string last = path.substr(path.rfind('/') + 1);
    // Drops the last three characters, the .do: storeOpSignin.do gives storeOpSignin, and with no
    // slash the whole path is kept.
    return last.substr(0, last.size() - 3);
}

nlohmann::json MerchantServiceTest::requestEnvelope(const std::string& path, const json& body, const std::string& token)
{
    return {
        { "head", { { "token", token }, { "id", interfaceName(path) }, { "appUUID", "test-app" },
                      { "version", "1.0.0.1" }, { "selectCityId", "2" } } },
        { "body", body },
    };
}

nlohmann::json MerchantServiceTest::post(const std::string& path, const json& body, const std::string& token)
{
    auto result = client().Post(("/" + path).c_str(), requestEnvelope(path, body, token).dump(), "application/json");
    // No reply and a body that is not JSON both give a discarded value.
    if (!result)
        return json::value_t::discarded;
    return json::parse(result->body, nullptr, false);
}

std::string MerchantServiceTest::signIn(const std::string& user, const std::string& password)
{
    // The password is sent as MerchantService::passwordDigest of it; an empty token means the
    // reply was not an object or had no body.token.
    json reply = post(signinPath, { { "sysUserName", user }, { "password", MerchantService::passwordDigest(password) } });
    if (!reply.is_object())
        return {};
    return reply.value(json::json_pointer("/body/token"), std::string());
}

nlohmann::json MerchantServiceTest::detail(const std::string& token, std::int64_t orderId)
{
    return post(detailPath, { { "orderId", orderId } }, token);
}

nlohmann::json MerchantServiceTest::listPage(const std::string& path, const std::string& token, int startIdx,
    int pageType, int postType, const std::string& keyword)
{
    return post(path,
        { { "startIdx", startIdx }, { "pageSize", 10 }, { "pageType", pageType }, { "postType", postType },
            { "storeId", 0 }, { "keyword", keyword } },
        token);
}
