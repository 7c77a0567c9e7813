/*
 * Holds one MerchantService for each test suite: it is created and started once in SetUpTestSuite,
 * freed in TearDownTestSuite, and reset in SetUp before every test so that faults and recorded
 * requests from the test before do not carry over. Tests reach it through service() and send
 * requests with the static helpers, which wrap a body in the envelope the service expects. The
 * paths below have no leading slash; the helpers add it.
 */
#pragma once

#include "MerchantService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

// One service for a test suite, back at the fixture's state before each test.
class MerchantServiceTest : public testing::Test {
protected:
    using json = nlohmann::json;

    static constexpr const char* signinPath = "merchant-service/interface/sysuser/storeOpSignin.do";
    static constexpr const char* updatePath = "merchant-service/interface/version/checkUpdate.do";
    static constexpr const char* homePath = "merchant-service/interface/system/getMainPageInfoForMerchant.do";
    static constexpr const char* detailPath = "merchant-service/interface/order/getOrderDetailByIdForMerchant.do";
    static constexpr const char* postListPath = "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do";
    static constexpr const char* quickListPath = "merchant-service/interface/order/getQuickPassOrdersForMerchant.do";
    static constexpr const char* rechargeListPath = "merchant-service/interface/order/getRechargOrdersForMerchant.do";
    static constexpr const char* searchPath = "merchant-service/interface/order/searchOrdersForMerchant.do";
    static constexpr const char* rechargePath = "merchant-service/interface/order/doRechargeOrder.do";
    static constexpr const char* pickupPath = "merchant-service/interface/pickup/pickupByCode.do";
    static constexpr const char* expressPath = "merchant-service/interface/order/getMerchantExpressList.do";
    static constexpr const char* deliverPath = "merchant-service/interface/order/doDeliver.do";

    // Fixture orders the tests act on (store 1 of merchant 1 unless said otherwise).
    static constexpr std::int64_t expressAwaitingShipment = 1506010000100;
    static constexpr std::int64_t expressShipped = 1506010000544;
    static constexpr std::int64_t pickupAwaiting = 1506010000729; // code 482913
    static constexpr std::int64_t rechargeAwaiting = 1506010001099;
    static constexpr std::int64_t rechargeDone = 1506010001173;
    static constexpr std::int64_t otherStoreOrder = 1506010001284;
    static constexpr std::int64_t otherMerchantOrder = 1506010001432;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Runs before every test, so each test starts from the fixture data with no faults set.
    void SetUp() override { s_service->reset(); }

    static MerchantService& service() { return *s_service; }
    static httplib::Client client();
    static std::string interfaceName(const std::string& path);
    // The head carries the token, the interface name taken from the path and fixed app details;
    // the body is passed as given.
    static json requestEnvelope(const std::string& path, const json& body, const std::string& token);

    // Posts an envelope and answers the parsed reply (discarded JSON when it isn't JSON).
    static json post(const std::string& path, const json& body, const std::string& token = "");
    // Answers the session token, or empty text when sign-in gives none.
    static std::string signIn(const std::string& user, const std::string& password);
    static json detail(const std::string& token, std::int64_t orderId);
    // Asks for a page of 10 from startIdx, with storeId 0.
    static json listPage(const std::string& path, const std::string& token, int startIdx, int pageType, int postType,
        const std::string& keyword = "");

private:
    // Owned here; null outside a suite's run.
    static MerchantService* s_service;
};
