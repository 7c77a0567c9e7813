#include "AppScenario.h"
#include "HangGuard.h"

#include "Login/QvLoginViewController.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvHud.h"

#include "foundation/NSObject.h"
#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UIImage.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIWindow.h"

namespace scenario {

void AppScenario::SetUp()
{
    KitTest::SetUp();
    // Errors are collected rather than fatal, so the test runs to its end and TearDown reports the
    // first one.
    setProgrammingErrorHandler([this](const std::string& message) { programmingErrors.push_back(message); });
    // A start result of zero or less stops SetUp here, with the service's load error as the
    // message.
    ASSERT_GT(service.start(0), 0) << service.loadError();
    bundle = std::make_unique<TestBundle>(service.baseUrl());
    // The application's own pictures, as the process entry names them.
    UIImage::setImagesFolder(std::string(QV_APP_RESOURCES) + "/Images");

    auto application = UIApplication::make();
    UIApplication::setSharedApplication(application);
    // The delegate is created by its registered name, as the launch does it, so a class that is
    // not registered fails the test instead of being bypassed.
    delegate = std::dynamic_pointer_cast<AppDelegate>(NSClassFromString_new("AppDelegate"));
    ASSERT_TRUE(delegate) << "the delegate class is registered by its name";
    application->setDelegate(delegate);
    // The hook runs with the application and delegate in place but before launch, so launchOptions
    // or a bundle it writes reach didFinishLaunchingWithOptions.
    beforeLaunch();
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(application, launchOptions));
    device = Device::make();
}

void AppScenario::TearDown()
{
    delegate.reset();
    KitTest::TearDown();
    service.stop();
    bundle.reset();
    // gtest builds the streamed message only when the expectation fails, so front() is read only
    // when the list holds an entry.
    EXPECT_TRUE(programmingErrors.empty()) << programmingErrors.front();
}

void AppScenario::run(const std::string& command)
{
    auto result = device->execute(command);
    // An ASSERT in a helper returns only from run itself; the calling test goes on after a failed
    // command.
    ASSERT_TRUE(result.ok) << command << ": " << result.message;
}

void AppScenario::signIn(const std::string& userName, const std::string& password)
{
    // Both fields are cleared first, so text left by an earlier signIn in the same test is not
    // appended to. An empty name or password leaves its field empty.
    run("clear ibInputUserName");
    run("clear ibInputPassword");
    if (!userName.empty())
        run("type ibInputUserName " + userName);
    if (!password.empty())
        run("type ibInputPassword " + password);
    run("tap actionLogin");
    // The reply counts as arrived once the loading hud is gone.
    ASSERT_TRUE(waitForLoadingHidden()) << "the sign-in reply did not arrive";
}

bool AppScenario::waitForLoadingHidden()
{
    // Gives false when the hud is still up at kHangGuardSeconds of the run loop's clock.
    return RunLoop::main().waitUntil([] { return QvHud::loadingHud() == nullptr; }, kHangGuardSeconds);
}

std::shared_ptr<UINavigationController> AppScenario::rootNavigation() const
{
    auto window = delegate->window();
    // Null when there is no window or its root is not a navigation controller.
    return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
}

std::shared_ptr<QvLoginViewController> AppScenario::loginScreen() const
{
    auto navigation = rootNavigation();
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    // The sign-in screen is recognised only as the bottom controller of the root stack.
    return std::dynamic_pointer_cast<QvLoginViewController>(navigation->viewControllers().front());
}

std::shared_ptr<Hud> AppScenario::visibleToast() const
{
    auto toast = QvHud::toastHud();
    // A toast that is hidden or already detached from its superview counts as none.
    return toast && toast->isVisible() && toast->superview() ? toast : nullptr;
}

std::optional<std::string> AppScenario::visibleToastText() const
{
    auto toast = visibleToast();
    return toast ? toast->detailsLabelText() : std::nullopt;
}

std::shared_ptr<UIView> AppScenario::windowLastSubview() const
{
    auto window = delegate->window();
    return window && !window->subviews().empty() ? window->subviews().back() : nullptr;
}

std::string AppScenario::headToken() const
{
    const auto& header = QvNetworking::instance()->header();
    // Reads "(none)" when the header has no string token, so tests can still compare tokens before
    // and after.
    return header.is_object() && header.contains("token") && header["token"].is_string() ? header["token"].get<std::string>()
                                                                                           : std::string("(none)");
}

} // namespace scenario
