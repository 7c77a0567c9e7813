#pragma once
// The application end to end: a fresh stand-in merchant service on a loopback port, a test
// bundle whose settings name it, a fresh HTTP client, and the application launched the way
// UIApplicationMain launches it. The terminal device drives the screens; every wait for a reply
// is bounded, and time only moves through the virtual clock.

#include "AppDelegate.h"
#include "KitTest.h"
#include "MerchantService.h"
#include "TestBundle.h"

#include "device/Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Hud;
class QvLoginViewController;
class UINavigationController;
class UIView;

namespace scenario {

inline constexpr const char* kSigninPath = "merchant-service/interface/sysuser/storeOpSignin.do";

class AppScenario : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs after the service, the bundle and the shared application are in place, just before
    // launch: a test may set the launch options, write another bundle version, or add a sink.
    virtual void beforeLaunch() { }

    // Runs a device command and fails the test (naming the command) when it does not apply.
    void run(const std::string& command);
    // Types both fields, taps the sign-in control and waits for the completion (the loading
    // indicator gone). Leaves the field texts on the screen.
    void signIn(const std::string& userName, const std::string& password);
    // Waits, bounded, until the loading indicator has been taken away.
    bool waitForLoadingHidden();

    std::shared_ptr<UINavigationController> rootNavigation() const;
    std::shared_ptr<QvLoginViewController> loginScreen() const;
    // The toast shown last, while it is still on screen; nullptr otherwise.
    std::shared_ptr<Hud> visibleToast() const;
    std::optional<std::string> visibleToastText() const;
    std::shared_ptr<UIView> windowLastSubview() const;
    std::string headToken() const;

    MerchantService service;
    std::unique_ptr<TestBundle> bundle;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<Device> device;
    // What didFinishLaunchingWithOptions receives.
    std::optional<nlohmann::json> launchOptions;
    std::vector<std::string> programmingErrors;
};

} // namespace scenario
