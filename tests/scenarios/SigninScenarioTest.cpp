#include "AppScenario.h"
#include "HangGuard.h"
#include "LogCapture.h"

#include "Login/QvLoginViewController.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvHud.h"
#include "Storage/QvLog.h"

#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITextField.h"

namespace scenario {
namespace {

// A request path every signed-in operator may post; without a valid token the service answers
// with the sign-in time-out (302).
constexpr const char* kProbePath = "merchant-service/interface/order/doDeliver.do";

// What the stand-in home page saw when its view loaded, and the reply to its first request.
struct HomePageObservations {
    // Counts viewDidLoad calls; the success test expects exactly one.
    int loads { 0 };
    // The head's token at load, or "(none)" when the head had none.
    std::string tokenAtLoad;
    std::shared_ptr<QvModelSignin> operatorAtLoad;
    bool replied { false };
    // Head status of the probe's reply; empty when the reply or its status is missing.
    std::optional<long> replyStatus;
};

// One record for the whole process, written by the probe and its callback and reset by
// HomePageProbeInstalled.
HomePageObservations& observations()
{
    static HomePageObservations seen;
    return seen;
}

// Stands in for the home page: it reads the operator as it loads and posts at once.
class HomePageProbe : public UIViewController {
public:
    std::string className() const override { return "HomePageProbe"; }
    void viewDidLoad() override
    {
        auto& seen = observations();
        ++seen.loads;
        const auto& header = QvNetworking::instance()->header();
        // Read before the probe's own post, so it shows whether sign-in set the token before
        // pushing the home page.
        seen.tokenAtLoad = header.value("token", std::string("(none)"));
        seen.operatorAtLoad = AppDelegate::sharedDelegate()->modelSignin();
        // The service answers this path with 302 only when the head's token is not recognised.
        QvNetworking::instance()->POST(kProbePath, nlohmann::json::object(), [](const std::optional<QvResponse>& response, NSErrorPtr) {
            auto& seen = observations();
            seen.replied = true;
            auto package = response ? std::dynamic_pointer_cast<QvModelPkgBase>(response->result) : nullptr;
            if (package && package->head() && package->head()->status())
                seen.replyStatus = package->head()->status()->longLongValue();
        });
    }

protected:
    friend class UIViewController;
    // A protected constructor with UIViewController as friend, so the probe is made only through
    // the framework's creation path.
    HomePageProbe() = default;
};

// The probe in place of the home page for one test (the fixture puts the application's own
// storyboard back after it).
struct HomePageProbeInstalled {
    HomePageProbeInstalled()
    {
        // Clears what an earlier test's probe recorded.
        observations() = {};
        UIStoryboardRegistration("MainPage", [](UIStoryboardDefinition& storyboard) {
            // The scene keeps the home page's identifier, so sign-in's lookup gets the probe
            // instead.
            storyboard.scene<HomePageProbe>("QvHomePageViewController");
        });
    }
};

using SigninScenario = AppScenario;

TEST_F(SigninScenario, SuccessKeepsTheOperatorAndTokenBeforeTheHomePageLoadsAndPostsItsFirstRequest)
{
    HomePageProbeInstalled probe;
    LogCapture log { std::make_shared<QvLog>() };
    log.attach();
    // Set before signing in so it appears in the request body.
    delegate->setDeviceToken("0A1B2C3D");
    auto login = loginScreen();

    signIn("demo", "demo123");

    // The request: eight members, the password only as its digest.
    auto request = service.lastRequest(kSigninPath);
    ASSERT_TRUE(request);
    const auto& body = (*request)["body"];
    // Eight members: five checked by value below and three device fields checked only as strings.
    EXPECT_EQ(body.size(), 8u) << body.dump();
    EXPECT_EQ(body.value("sysUserName", ""), "demo");
    EXPECT_EQ(body.value("password", ""), MerchantService::passwordDigest("demo123"));
    EXPECT_EQ(body.value("deviceToken", ""), "0A1B2C3D");
    EXPECT_EQ(body.value("os", ""), "2");
    EXPECT_EQ(body.value("type", ""), "1");
    for (const char* key : { "osVersion", "mobileType", "deviceId" })
        EXPECT_TRUE(body.contains(key) && body[key].is_string()) << key;

    // The operator as the service describes demo.
    auto signin = delegate->modelSignin();
    ASSERT_TRUE(signin);
    ASSERT_TRUE(signin->token());
    const std::string token = *signin->token();
    EXPECT_FALSE(token.empty());
    // The kept token is also the token in the networking head.
    EXPECT_EQ(headToken(), token);
    ASSERT_TRUE(signin->sysUser());
    EXPECT_EQ(signin->sysUser()->name(), "demo");
    EXPECT_EQ(signin->sysUser()->sysUserId()->longLongValue(), 1001);
    ASSERT_TRUE(signin->store());
    EXPECT_EQ(signin->store()->storeId()->intValue(), 1);
    ASSERT_TRUE(signin->merchant());
    // demo's menu ids, then two operation codes in the order the service lists them.
    EXPECT_EQ(signin->menuList(), nlohmann::json({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(signin->roleName(), "店长");
    ASSERT_TRUE(signin->operationList());
    ASSERT_EQ(signin->operationList()->size(), 2u);
    EXPECT_EQ((*signin->operationList())[0]->code(), "THYQSZ");
    EXPECT_EQ((*signin->operationList())[1]->code(), "DDCL");

    // The home page, pushed without animation above the sign-in screen, which keeps its texts.
    auto navigation = rootNavigation();
    // The sign-in screen stays at the bottom of the stack, under the probe.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers().front(), login);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomePageProbe>(navigation->topViewController()));
    EXPECT_EQ(login->ibInputUserName()->text(), "demo");
    EXPECT_EQ(login->ibInputPassword()->text(), "demo123");

    // As the home page loaded, the operator and the token were already in place, and its first
    // request went out with that token, which the service recognised.
    auto& seen = observations();
    EXPECT_EQ(seen.loads, 1);
    EXPECT_EQ(seen.tokenAtLoad, token);
    EXPECT_EQ(seen.operatorAtLoad, signin);
    // The probe's callback runs on the main loop, so the loop runs until it fires.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return seen.replied; }, kHangGuardSeconds));
    auto probeRequest = service.lastRequest(kProbePath);
    ASSERT_TRUE(probeRequest);
    EXPECT_EQ((*probeRequest)["head"].value("token", ""), token);
    // Also passes when no status was parsed.
    EXPECT_NE(seen.replyStatus, 302) << "the service did not recognise the token";
    UIAlertView::dismissAllAlerts();

    // Neither the password, its digest nor the token reaches the log.
    EXPECT_FALSE(log.logged(MerchantService::passwordDigest("demo123")));
    // The capture was attached before sign-in, so the whole flow's logging is searched.
    EXPECT_FALSE(log.logged(token));
    EXPECT_FALSE(log.logged("demo123"));
}

TEST_F(SigninScenario, AnEmptyUserNameOrPasswordShowsTheToastAndSendsNothing)
{
    struct Case {
        const char* name;
        const char* userName;
        const char* password;
    };
    // Each case clears both fields first, so only the typed values differ.
    for (const Case& c : { Case { "both empty", "", "" }, Case { "password empty", "demo", "" },
             Case { "user name empty", "", "demo123" } }) {
        SCOPED_TRACE(c.name);
        run("clear ibInputUserName");
        run("clear ibInputPassword");
        // A non-empty C string, tested by its first character.
        if (*c.userName)
            run(std::string("type ibInputUserName ") + c.userName);
        if (*c.password)
            run(std::string("type ibInputPassword ") + c.password);
        run("tap actionLogin");

        EXPECT_EQ(visibleToastText(), "用户名密码不能为空");
        auto toast = visibleToast();
        ASSERT_TRUE(toast);
        // The toast sits on the window's topmost subview.
        EXPECT_EQ(toast->superview(), windowLastSubview());
        EXPECT_FALSE(UIView::currentFirstResponder()) << "editing ended before the check";
        // No loading HUD: the check stops the flow before any request starts.
        EXPECT_EQ(QvHud::loadingHud(), nullptr);
    }
    // Pending main-loop work runs before counting, so a late request would be counted.
    RunLoop::main().runPending();
    EXPECT_EQ(service.requestCount(kSigninPath), 0);
    EXPECT_EQ(delegate->modelSignin(), nullptr);
}

TEST_F(SigninScenario, AWrongPasswordShowsTheServersTextAndKeepsTheScreenAndTheOperatorAsTheyWere)
{
    signIn("demo", "demo124");

    EXPECT_EQ(visibleToastText(), "用户名或密码错误");
    EXPECT_EQ(delegate->modelSignin(), nullptr);
    // No sign-in has succeeded, so the head carries no token.
    EXPECT_EQ(headToken(), "");
    auto navigation = rootNavigation();
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto login = loginScreen();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->ibInputUserName()->text(), "demo");
    EXPECT_EQ(login->ibInputPassword()->text(), "demo124");

    // After an operator has signed in, a refused sign-in leaves that operator in place.
    signIn("demo", "demo123");
    auto demo = delegate->modelSignin();
    ASSERT_TRUE(demo);
    const std::string demoToken = headToken();
    // Back to a new sign-in screen with demo still signed in.
    delegate->showLoginController(true);
    signIn("clerk", "wrong");
    EXPECT_EQ(visibleToastText(), "用户名或密码错误");
    // The same operator object and token remain after the refusal.
    EXPECT_EQ(delegate->modelSignin(), demo);
    EXPECT_EQ(headToken(), demoToken);
}

TEST_F(SigninScenario, ASecondOperatorReplacesTheSignedInOperatorAndTheToken)
{
    signIn("demo", "demo123");
    auto demo = delegate->modelSignin();
    ASSERT_TRUE(demo);
    const std::string demoToken = headToken();

    // A return to sign-in clears nothing.
    delegate->showLoginController(true);
    EXPECT_EQ(delegate->modelSignin(), demo);
    EXPECT_EQ(headToken(), demoToken);
    // The sign-in screen shown is new, so its fields are empty.
    EXPECT_EQ(loginScreen()->ibInputUserName()->text(), "") << "a new sign-in screen";

    signIn("clerk", "clerk123");
    auto clerk = delegate->modelSignin();
    ASSERT_TRUE(clerk);
    // A new operator object, with clerk's own name, menu ids and token.
    EXPECT_NE(clerk, demo);
    EXPECT_EQ(clerk->sysUser()->name(), "clerk");
    EXPECT_EQ(clerk->menuList(), nlohmann::json({ 2, 5, 7 }));
    ASSERT_TRUE(clerk->token());
    EXPECT_NE(*clerk->token(), demoToken);
    EXPECT_EQ(headToken(), *clerk->token());
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u);
}

TEST_F(SigninScenario, ASuccessWithoutATokenStillSignsInAndTheHeadLosesItsToken)
{
    service.setFault(kSigninPath,
        MerchantService::Fault::replyWith(MerchantService::envelope("storeOpSignin", 200, "", { { "roleName", "店员" } })));
    signIn("demo", "demo123");

    auto signin = delegate->modelSignin();
    ASSERT_TRUE(signin);
    EXPECT_FALSE(signin->token());
    EXPECT_EQ(signin->roleName(), "店员");
    // The head has no token key at all, not even an empty one.
    EXPECT_FALSE(QvNetworking::instance()->header().contains("token"));
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 2u);
}

TEST_F(SigninScenario, AMerchantLevelOperatorHasNoStore)
{
    signIn("boss", "boss123");
    auto boss = delegate->modelSignin();
    ASSERT_TRUE(boss);
    // boss signs in at merchant level: no store, but a merchant with a name.
    EXPECT_EQ(boss->store(), nullptr);
    ASSERT_TRUE(boss->merchant());
    EXPECT_TRUE(boss->merchant()->name());
}

TEST_F(SigninScenario, AReplyForASignInScreenThatHasGoneStillSignsInButPushesNothing)
{
    // Delays the sign-in reply so the stack can be replaced while the request is under way.
    service.setFault(kSigninPath, MerchantService::Fault::delay(300));
    run("type ibInputUserName demo");
    run("type ibInputPassword demo123");
    // Weak, so holding it here does not keep the old screen alive.
    std::weak_ptr<QvLoginViewController> oldLogin = loginScreen();
    run("tap actionLogin");

    // The stack is replaced while the request is under way.
    delegate->showLoginController(true);
    EXPECT_TRUE(oldLogin.expired()) << "the pending request does not keep the screen alive";

    // The delayed reply still sets the operator, and the head gets its token.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return delegate->modelSignin() != nullptr; }, kHangGuardSeconds));
    EXPECT_EQ(headToken(), *delegate->modelSignin()->token());
    // Only the new sign-in screen remains; the reply pushes no home page.
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u) << "no home page on the new stack";
}

TEST_F(SigninScenario, A33rdCharacterIsCutAtOnceWithTheLengthToast)
{
    // 32 characters is the limit; the typed text adds a 33rd.
    const std::string limit(32, 'a');
    for (const char* field : { "ibInputUserName", "ibInputPassword" }) {
        SCOPED_TRACE(field);
        run(std::string("type ") + field + " " + limit + "b");
        auto login = loginScreen();
        // Reads back whichever field this pass typed into.
        auto text = std::string(field) == "ibInputUserName" ? login->ibInputUserName()->text() : login->ibInputPassword()->text();
        EXPECT_EQ(text, limit);
        EXPECT_EQ(visibleToastText(), "输入长多不能超过32");
        run(std::string("clear ") + field);
    }
}

} // namespace
} // namespace scenario
