/*
 * Unit tests for the static helpers of QvNetworking. They cover comparing two responses while
 * ignoring the head's begin and end times, unescaping description text, taking an interface name
 * from a request path, and printing an envelope with its secret fields masked. They also write and
 * read back a cached response. The helpers at the top build a response the way a pickup reply
 * arrives, parsing the raw JSON through QvModelPkgBase's model class so that result and rawResult
 * agree, and then pull the parsed head back out for checks. The cache test keeps a TestBundle
 * alive for its whole body and creates the cache folder before the first read.
 */
#include "Networking/QvNetworking.h"

#include "Models/QvModelPkgBase.h"
#include "TestBundle.h"

#include "foundation/NSPathUtilities.h"
#include "services/model/MappedModelClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Builds a 200 response for the pickupByCode path that carries the reply both raw and parsed;
// nothing in these tests sends it anywhere.
QvResponse pickupResponseWith(const nlohmann::json& reply)
{
    QvResponse response;
    response.URL = "http://127.0.0.1:1/merchant-service/interface/pickup/pickupByCode.do";
    response.statusCode = 200;
    response.rawResult = reply;
    response.result = QvModelPkgBase::modelClass().modelFromJSON(reply);
    return response;
}

// A pickup envelope whose head holds the given times and status and whose body is an empty object,
// so reply(1, 2) and reply(1000, 2000) differ only in their times.
nlohmann::json reply(long long begin, long long end, int status = 200)
{
    return { { "head", { { "status", status }, { "exception", "" }, { "id", "pickupByCode" }, { "beginTime", begin }, { "endTime", end } } },
        { "body", nlohmann::json::object() } };
}

// Precondition: response.result holds a QvModelPkgBase, as pickupResponseWith makes it; for any
// other result the cast yields null.
std::shared_ptr<QvModelBaseHead> pickupHeadOf(const QvResponse& response)
{
    return std::dynamic_pointer_cast<QvModelPkgBase>(response.result)->head();
}

TEST(QvNetworkingHelpersTest, ResponsesAreEqualApartFromTheirTimes)
{
    auto response = pickupResponseWith(reply(1418022102114, 1418022102187));
    auto cache = pickupResponseWith(reply(1000, 2000));
    // Equal although both times differ, because the comparison leaves beginTime and endTime out.
    EXPECT_TRUE(QvNetworking::isEqualResponse(response, cache));

    // The times are put back afterwards.
    EXPECT_EQ(pickupHeadOf(response)->beginTime()->longLongValue(), 1418022102114);
    EXPECT_EQ(pickupHeadOf(response)->endTime()->longLongValue(), 1418022102187);
    // The second argument is restored as well, not only the first.
    EXPECT_EQ(pickupHeadOf(cache)->beginTime()->longLongValue(), 1000);
    EXPECT_EQ(pickupHeadOf(cache)->endTime()->longLongValue(), 2000);

    // Absent times are restored as absent, and compare equal to present ones.
    auto untimed = pickupResponseWith({ { "head", { { "status", 200 }, { "exception", "" }, { "id", "pickupByCode" } } } });
    EXPECT_TRUE(QvNetworking::isEqualResponse(untimed, cache));
    // After the comparison, the untimed head still has no beginTime.
    EXPECT_FALSE(pickupHeadOf(untimed)->beginTime());

    // A differing status (301 against 200) breaks equality, so only the times are ignored.
    EXPECT_FALSE(QvNetworking::isEqualResponse(pickupResponseWith(reply(1, 2, 301)), cache));
    auto marked = pickupResponseWith(reply(1, 2));
    // commonErrorHasHandled is compared too: setting it on one side alone makes the two unequal.
    pickupHeadOf(marked)->setCommonErrorHasHandled(true);
    EXPECT_FALSE(QvNetworking::isEqualResponse(marked, cache));

    QvResponse empty;
    // A default QvResponse has no parsed result and compares unequal, even with itself.
    EXPECT_FALSE(QvNetworking::isEqualResponse(empty, cache));
    EXPECT_FALSE(QvNetworking::isEqualResponse(empty, empty));
}

TEST(QvNetworkingHelpersTest, CleanedDescription)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A backslash is always dropped. An n right after a dropped backslash becomes a line break,
    // any other following character (quote, slash, t) is kept as it is, and a lone trailing
    // backslash simply disappears.
    const Case cases[] = {
        { "a\\nb", "a\nb" },
        { "\\\"quoted\\\"", "\"quoted\"" },
        { "\\\\n", "\n" }, // the first backslash goes, the second with its n becomes a break
        { "path\\/x", "path/x" },
        { "ends in \\", "ends in " },
        { "\\t stays a t", "t stays a t" },
        { "no escapes\nat all", "no escapes\nat all" },
        { "", "" },
    };
    // Streaming c.in names the failing input in the message.
    for (const auto& c : cases)
        EXPECT_EQ(QvNetworking::cleanedDescription(c.in), c.out) << c.in;
}

TEST(QvNetworkingHelpersTest, InterfaceNameIsTheLastComponentLessDo)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // The name is the last path component, with a trailing slash ignored and the final ".do" cut
    // off: "a/b.do/" gives "b", and "a/.do" leaves nothing.
    const Case cases[] = {
        { "merchant-service/interface/pickup/pickupByCode.do", "pickupByCode" },
        { "merchant-service/interface/sysuser/storeOpSignin.do", "storeOpSignin" },
        { "checkUpdate.do", "checkUpdate" },
        { "a/b.do/", "b" },
        { "a/.do", "" },
        { "a/do", "" }, // too short to hold ".do": no name rather than a fault
    };
    for (const auto& c : cases)
        EXPECT_EQ(QvNetworking::interfaceName(c.path), c.name) << c.path;
}

TEST(QvNetworkingHelpersTest, PrintedEnvelopeMasksOnlyTheSecrets)
{
    nlohmann::json envelope = {
        { "head", { { "token", "5ad0f3e1c2b4" }, { "id", "storeOpSignin" } } },
        { "body", { { "password", "E1DB6F0379E148A24BE84916D1457BD0" }, { "sysUserName", "demo" }, { "deviceToken", "0FA0" } } },
    };
    // The printed text must stay valid JSON, since it is parsed back here.
    auto printed = nlohmann::json::parse(QvNetworking::printedEnvelope(envelope));
    EXPECT_EQ(printed["head"]["token"], "<masked>");
    EXPECT_EQ(printed["body"]["password"], "<masked>");
    EXPECT_EQ(printed["head"]["id"], "storeOpSignin");
    EXPECT_EQ(printed["body"]["sysUserName"], "demo");
    // deviceToken is masked too, although its key is not exactly "token".
    EXPECT_EQ(printed["body"]["deviceToken"], "<masked>");

    // The reply's rule: a secret nested or named a little differently is masked as well.
    envelope["body"]["account"] = { { "newPassword", "654321" }, { "AccessToken", "9f" } };
    printed = nlohmann::json::parse(QvNetworking::printedEnvelope(envelope));
    EXPECT_EQ(printed["body"]["account"], (nlohmann::json { { "newPassword", "<masked>" }, { "AccessToken", "<masked>" } }));

    // Before sign-in the head's token is empty: printed as it is, since it hides nothing.
    envelope["head"]["token"] = "";
    EXPECT_EQ(nlohmann::json::parse(QvNetworking::printedEnvelope(envelope))["head"]["token"], "");
    // Text that is not UTF-8 still prints.
    envelope["body"]["sysUserName"] = "\xff\xfe";
    // Only non-emptiness is checked; how the invalid bytes are rendered is left open.
    EXPECT_FALSE(QvNetworking::printedEnvelope(envelope).empty());
}

TEST(QvNetworkingHelpersTest, CachedResponseRoundTrips)
{
    TestBundle bundle;
    // The read just after this runs before any write, so it must find nothing.
    std::filesystem::create_directories(QvNetworking::cacheFolderPath());
    EXPECT_FALSE(QvNetworking::readCachedResponse("pickupByCode"));

    auto response = pickupResponseWith(reply(1, 2));
    // ASSERT stops the test if writing fails, since the reads below would otherwise check nothing.
    ASSERT_TRUE(QvNetworking::writeCachedResponse(response, "pickupByCode"));
    auto cached = QvNetworking::readCachedResponse("pickupByCode");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->URL, response.URL);
    EXPECT_EQ(cached->rawResult, response.rawResult);
    // The parsed result survives the round trip too, not only the raw JSON.
    EXPECT_TRUE(QvNetworking::isEqualResponse(response, *cached));

    // A damaged file is no cache, not a fault.
    std::ofstream(QvNetworking::cacheFolderPath() + "/pickupByCode") << "{\"result\": \"not an archive\"";
    EXPECT_FALSE(QvNetworking::readCachedResponse("pickupByCode"));
    // With the unreadable file, needCacheWithInterfaceName also answers false for this name.
    EXPECT_FALSE(QvNetworking::needCacheWithInterfaceName("pickupByCode"));
}

}
