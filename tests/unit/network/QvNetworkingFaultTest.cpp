/*
 * Injects one fault at a time into the service's pickup path and checks what the completion sees,
 * by which point the hook has already reacted. Head-status faults parse into QvModelPkgBase and
 * are marked handled. Transport and HTTP failures arrive as errors, with an ErrorResponse result
 * only when the HTTP error has a body. Each case also fixes the expected reaction (toast, alert or
 * no-service page) and the hook's log line, which must come before the cache-response line written
 * just before the completion. Further tests cover a plain success, a request without sign-in and a
 * reply without a head.
 */
#include "NetworkFixture.h"
#include "HangGuard.h"

#include "Login/QvNoServiceViewController.h"
#include "Models/ErrorResponse.h"
#include "services/http/NSURLError.h"

#include <vector>

namespace {

using Fault = MerchantService::Fault;

// One injected fault and what the caller must find when its completion runs: by then the hook
// has already reacted, and a reported status has marked the head.
struct FaultCase {
    const char* name;
    Fault fault;
    // Whether the completion receives an error.
    bool error;
    const char* resultClass; // nullptr: no response at all
    // Whether the head is marked handled at completion; only head-status faults produce a head to
    // mark.
    bool marked;
    // Toast text expected at completion; nullopt means no new visible toast appeared.
    std::optional<std::string> toast;
    bool alert;
    std::optional<std::string> noServiceUrl; // set: the no-service page is the root with this address
    // Text that identifies the hook's log line for this case; all the transport and HTTP failures
    // share the generic error prefix.
    const char* hookLine;
    // Request time-out in seconds set on the serializer for this case.
    double timeout { 30 };
    // When set, the error's code must equal this value.
    std::optional<long> errorCode {};
};

std::vector<FaultCase> faultCases()
{
    const char* connectionToast = "未能连接到服务器";
    return {
        { "status 301", Fault::headStatus(301, "提货码错误"), false, "QvModelPkgBase", true, "提货码错误", false, std::nullopt, "net response error(301)!" },
        { "status 302", Fault::headStatus(302, "登录超时，请重新登录"), false, "QvModelPkgBase", true, std::nullopt, true, std::nullopt, "net response error(302)!" },
        { "status 304", Fault::headStatus(304, "订单已处理"), false, "QvModelPkgBase", true, "订单已处理", false, std::nullopt, "net response error(304)!" },
        { "status 305", Fault::headStatus(305, "http://127.0.0.1:9/notice.html"), false, "QvModelPkgBase", true, std::nullopt, false, "http://127.0.0.1:9/notice.html", "net response error(305)!" },
        { "status 500", Fault::headStatus(500, "服务器内部错误"), false, "QvModelPkgBase", true, std::nullopt, false, "服务器内部错误", "net response error(500)!" },
        { "HTTP 500 with body", Fault::httpError(500, true), true, "ErrorResponse", false, connectionToast, false, std::nullopt, "net response error:\n" },
        { "HTTP 404 without body", Fault::httpError(404, false), true, nullptr, false, connectionToast, false, std::nullopt, "net response error:\n" },
        { "not JSON", Fault::notJson(), true, nullptr, false, connectionToast, false, std::nullopt, "net response error:\n" },
        { "wrong content type", Fault::wrongContentType("text/html"), true, nullptr, false, connectionToast, false, std::nullopt, "net response error:\n" },
        { "dropped connection", Fault::drop(), true, nullptr, false, connectionToast, false, std::nullopt, "net response error:\n" },
        { "slower than the time-out", Fault::delay(1500), true, nullptr, false, connectionToast, false, std::nullopt, "net response error:\n", 0.2, NSURLErrorTimedOut },
    };
}

class QvNetworkingFaultTest : public NetworkFixture { };

TEST_F(QvNetworkingFaultTest, EachFaultReachesTheHookThenTheCompletion)
{
    signIn();
    for (const auto& c : faultCases()) {
        SCOPED_TRACE(c.name);
        // Faults, the time-out and the memory log are reset on every pass, so the previous case's
        // settings cannot carry over.
        service.clearFaults();
        service.setFault(kPickupPath, c.fault);
        // Setting the time-out on every pass also restores 30 seconds after the shortened case,
        // since the serializer outlives each pass.
        client->requestSerializer()->setTimeoutInterval(c.timeout);
        memory->clear();

        auto delivery = post(kPickupPath);
        ASSERT_TRUE(delivery->completed);
        EXPECT_EQ(delivery->calls, 1);

        EXPECT_EQ(bool(delivery->error), c.error);
        if (c.errorCode && delivery->error) {
            EXPECT_EQ(delivery->error->code, *c.errorCode);
        }
        if (c.resultClass) {
            ASSERT_TRUE(delivery->response);
            ASSERT_TRUE(delivery->response->result);
            EXPECT_EQ(delivery->response->result->className(), c.resultClass);
        } else {
            EXPECT_FALSE(delivery->response);
        }
        EXPECT_EQ(delivery->headMarkedAtCompletion, c.marked);
        // Every fault makes the response unusable, even a head-status reply whose result parsed
        // normally.
        EXPECT_FALSE(QvResponseIsUsable(delivery->response, delivery->error));

        EXPECT_EQ(delivery->toastAtCompletion, c.toast);
        EXPECT_EQ(delivery->alertsAtCompletion, c.alert ? 1u : 0u);
        if (c.alert) {
            auto alert = UIAlertView::shownAlerts().front();
            EXPECT_EQ(alert->title(), "提示");
            // The alert's message is the 302 exception text.
            EXPECT_EQ(alert->message(), "登录超时，请重新登录");
        }
        if (c.noServiceUrl) {
            EXPECT_EQ(delivery->topControllerAtCompletion, "QvNoServiceViewController");
            auto page = std::dynamic_pointer_cast<QvNoServiceViewController>(delegate->getCurrentController());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->url(), c.noServiceUrl);
        } else {
            EXPECT_EQ(delivery->topControllerAtCompletion, "QvLoginViewController");
        }

        // The hook's line comes before the line written just before the completion.
        auto lines = logLines();
        // Both markers start past the end. The hook marker takes its first match and the
        // completion marker its last, and both must be found, with the hook line first.
        size_t hookAt = lines.size(), completionAt = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (hookAt == lines.size() && lines[i].find(c.hookLine) != std::string::npos)
                hookAt = i;
            if (lines[i].find("net cache response====>") != std::string::npos)
                completionAt = i;
        }
        EXPECT_LT(hookAt, completionAt);
        EXPECT_LT(completionAt, lines.size());

        // Clears alerts and restores the sign-in root so the next case's checks start clean.
        UIAlertView::dismissAllAlerts();
        delegate->showLoginController(true);
    }
}

// A 200 envelope produces no error, marks nothing and shows nothing, and sign-in stays on top. No
// error line appears even after the log is flushed.
TEST_F(QvNetworkingFaultTest, SuccessReachesTheCompletionUnmarkedWithNothingShown)
{
    signIn();
    service.setFault(kPickupPath, Fault::replyWith(MerchantService::envelope("pickupByCode", 200, "", nlohmann::json::object())));
    memory->clear();

    auto delivery = post(kPickupPath);
    EXPECT_FALSE(delivery->error);
    EXPECT_FALSE(delivery->headMarkedAtCompletion);
    EXPECT_FALSE(delivery->toastAtCompletion);
    EXPECT_EQ(delivery->alertsAtCompletion, 0u);
    EXPECT_EQ(delivery->topControllerAtCompletion, "QvLoginViewController");
    EXPECT_TRUE(QvResponseIsUsable(delivery->response, delivery->error));
    Log::flushLog(kHangGuardSeconds);
    EXPECT_FALSE(memory->containsText("net response error"));
}

// The service's own refusal (no token) arrives as a 302 like any other.
TEST_F(QvNetworkingFaultTest, RequestWithoutSignInTimesOutTheSignIn)
{
    // Without signIn the request carries no token. The service answers with a 302 head, which is
    // marked and raises the alert.
    auto delivery = post(kDeliverPath, { { "orderId", 1 } });
    ASSERT_TRUE(delivery->head());
    EXPECT_EQ(delivery->head()->status()->intValue(), 302);
    EXPECT_TRUE(delivery->headMarkedAtCompletion);
    EXPECT_EQ(delivery->alertsAtCompletion, 1u);
}

// A reply without a head: the no-service page with no address, and callers stop.
TEST_F(QvNetworkingFaultTest, ReplyWithoutHeadOpensTheNoServicePage)
{
    // A body-only reply parses without error but has no head, so the hook opens the no-service
    // page with no address.
    service.setFault(kPickupPath, Fault::replyWith({ { "body", nlohmann::json::object() } }));
    auto delivery = post(kPickupPath);

    ASSERT_TRUE(delivery->response);
    EXPECT_FALSE(delivery->error);
    EXPECT_FALSE(delivery->head());
    EXPECT_EQ(delivery->topControllerAtCompletion, "QvNoServiceViewController");
    auto page = std::dynamic_pointer_cast<QvNoServiceViewController>(delegate->getCurrentController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->url());
    EXPECT_FALSE(QvResponseIsUsable(delivery->response, delivery->error));
    Log::flushLog(kHangGuardSeconds);
    // With no head, the status prints as "(null)".
    EXPECT_TRUE(memory->containsText("net response error((null))!"));
}

}
