#include "AppScenario.h"
#include "HangGuard.h"

#include "Login/QvLoginViewController.h"
#include "Login/QvNoServiceViewController.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvNetworking.h"

#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UINavigationController.h"
#include "ui/UITextField.h"
#include "ui/UIWebView.h"

namespace scenario {
namespace {

using Fault = MerchantService::Fault;

// A signed-in interface outside the sign-in screen, used to bring on the time-out from a request
// that no screen makes.
constexpr const char* kDeliverPath = "merchant-service/interface/order/doDeliver.do";

using ErrorHookScenario = AppScenario;

TEST_F(ErrorHookScenario, ToastsForANetworkErrorAndForStatuses301And304LeaveTheScreenAsItWas)
{
    struct Case {
        const char* name;
        Fault fault;
        const char* toast;
    };
    // Head statuses 301 and 304 toast the head's own message. An HTTP error, a body that is not
    // JSON and a dropped connection all give the same connection toast.
    const Case cases[] = {
        { "301", Fault::headStatus(301, "账号已停用"), "账号已停用" },
        { "304", Fault::headStatus(304, "请更新到最新版本"), "请更新到最新版本" },
        { "HTTP 500", Fault::httpError(500), "未能连接到服务器" },
        { "not JSON", Fault::notJson(), "未能连接到服务器" },
        { "connection dropped", Fault::drop(), "未能连接到服务器" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setFault(kSigninPath, c.fault);
        // Captured before sign-in so that the same stack, still one screen deep, shows that
        // nothing was pushed or replaced.
        auto stack = rootNavigation();
        signIn("demo", "demo123");

        EXPECT_EQ(visibleToastText(), c.toast);
        ASSERT_TRUE(visibleToast());
        // The toast must sit on the window's topmost subview, above every screen.
        EXPECT_EQ(visibleToast()->superview(), windowLastSubview()) << "on the window's last subview";
        EXPECT_EQ(rootNavigation(), stack);
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_EQ(delegate->modelSignin(), nullptr);
        EXPECT_TRUE(UIAlertView::shownAlerts().empty());
        service.clearFaults();
    }
}

TEST_F(ErrorHookScenario, TheServiceStoppedGivesTheConnectionToastAndTheToastGoesAfterThreeSeconds)
{
    // With the service stopped, the connection failure happens without any fault being set.
    service.stop();
    signIn("demo", "demo123");

    EXPECT_EQ(visibleToastText(), "未能连接到服务器");
    EXPECT_EQ(delegate->modelSignin(), nullptr);
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u);
    // Three seconds of display, the hud's hide animation and a tenth of a second to spare, all on
    // the virtual clock.
    RunLoop::main().advance(3.0 + Hud::kAnimationDuration + 0.1);
    EXPECT_FALSE(visibleToast());
}

TEST_F(ErrorHookScenario, ATimeOutAlertLeadsToANewSignInStackAndKeepsTheOperator)
{
    signIn("demo", "demo123");
    auto demo = delegate->modelSignin();
    ASSERT_TRUE(demo);
    const std::string token = headToken();
    // Weak pointers let expired() later prove that the old screens were released, not just
    // covered.
    std::weak_ptr<UINavigationController> oldStack = rootNavigation();
    std::weak_ptr<UIViewController> oldHome = rootNavigation()->topViewController();
    std::weak_ptr<QvLoginViewController> oldLogin = loginScreen();

    // A signed-in request answered with the time-out, as the home page or an order screen
    // would post it.
    service.setFault(kDeliverPath, Fault::headStatus(302, "登录超时"));
    bool completed = false;
    bool markedWhenCompleted = false;
    bool alertUpWhenCompleted = false;
    // The completion records the state at the moment it runs, which checks that the hook marks the
    // head and raises the alert before the caller sees the reply.
    QvNetworking::instance()->POST(kDeliverPath, nlohmann::json::object(), [&](const std::optional<QvResponse>& response, NSErrorPtr) {
        completed = true;
        auto package = response ? std::dynamic_pointer_cast<QvModelPkgBase>(response->result) : nullptr;
        markedWhenCompleted = package && package->head() && package->head()->commonErrorHasHandled();
        alertUpWhenCompleted = !UIAlertView::shownAlerts().empty();
    });
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return completed; }, kHangGuardSeconds));
    EXPECT_TRUE(markedWhenCompleted);
    EXPECT_TRUE(alertUpWhenCompleted) << "the alert is up before the caller's completion runs";

    auto alerts = UIAlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    auto alert = alerts.back();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录超时，请重新登录");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // No cancel button, so the single 确定 button is the only way out of the alert.
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(rootNavigation(), oldStack.lock()) << "nothing changes before the tap";

    // The alert's button is tapped by its title through the device.
    run("alert 确定");
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    auto newStack = rootNavigation();
    ASSERT_TRUE(newStack);
    ASSERT_EQ(newStack->viewControllers().size(), 1u);
    EXPECT_TRUE(loginScreen());
    EXPECT_TRUE(oldStack.expired() && oldHome.expired() && oldLogin.expired()) << "the previous screens are gone";

    // The operator model and the token survive the time-out; only the screens are rebuilt.
    EXPECT_EQ(delegate->modelSignin(), demo);
    EXPECT_EQ(headToken(), token);
}

TEST_F(ErrorHookScenario, Status305AndOtherStatusesShowTheNoServicePageWhoseExitLeadsBackToSignIn)
{
    struct Case {
        const char* name;
        Fault fault;
        std::optional<std::string> url;
        std::optional<std::string> loaded; // the address the web view is asked to load
    };
    const std::string base = service.baseUrl();
    // In the second case the space and Chinese characters are percent-encoded as UTF-8 while the
    // query and fragment are kept. The last case has no head, so the page gets no address and its
    // request has no URL, yet it is still loaded.
    const Case cases[] = {
        { "305 with an address", Fault::headStatus(305, base + "notice.html"), base + "notice.html", base + "notice.html" },
        { "305 with text to escape", Fault::headStatus(305, base + "维护 中.html?a=1&b=2#top"), base + "维护 中.html?a=1&b=2#top",
            base + "%E7%BB%B4%E6%8A%A4%20%E4%B8%AD.html?a=1&b=2#top" },
        { "500", Fault::headStatus(500, base + "busy.html"), base + "busy.html", base + "busy.html" },
        { "a reply without a head", Fault::replyWith({ { "body", nlohmann::json::object() } }), std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setFault(kSigninPath, c.fault);
        auto signInStack = rootNavigation();
        signIn("demo", "demo123");

        auto stack = rootNavigation();
        ASSERT_TRUE(stack);
        // Compared with the stack from before the sign-in: the page becomes a new root rather than
        // a push.
        EXPECT_NE(stack, signInStack) << "the page replaces the whole stack";
        EXPECT_FALSE(stack->isNavigationBarHidden());
        ASSERT_EQ(stack->viewControllers().size(), 1u);
        auto page = std::dynamic_pointer_cast<QvNoServiceViewController>(stack->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url(), c.url);
        auto webView = page->ibWebView();
        ASSERT_TRUE(webView);
        auto request = webView->request();
        ASSERT_TRUE(request) << "the page is loaded";
        auto url = request->URL();
        EXPECT_EQ(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt, c.loaded);
        EXPECT_EQ(delegate->modelSignin(), nullptr);

        // Faults are cleared before the exit, so the rebuilt sign-in screen meets a plain service
        // until the next case sets its own fault.
        service.clearFaults();
        run("tap actionExit");
        EXPECT_NE(rootNavigation(), stack);
        // Exit leaves a fresh one-screen sign-in stack, which the next case signs in from.
        ASSERT_TRUE(loginScreen()) << "the exit shows a new sign-in stack";
        EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u);
    }
}

} // namespace
} // namespace scenario
