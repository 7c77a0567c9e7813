// A push payload's bytes through the push service and the application's intake: delivered in each
// application state with nobody signed in (the pending slot and the message store) and signed in
// (banner and posted notification), at launch, in the replay after the first sign-in, and as a
// value handed to the intake directly (a payload that is no object, say).

#include "FuzzKit.h"

#include "AppDelegate.h"
#include "Models/QvModelSignin.h"
#include "Storage/QvPersistence.h"

#include "foundation/BoundedJson.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "services/banner/StatusBarBanner.h"
#include "services/http/Reachability.h"
#include "services/push/RemoteNotificationService.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<AppDelegate>& pushFuzzDelegate()
{
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

// Lets the banners and posts of one input run out, and closes the screens it opened, so that
// every input meets the same application.
void settle(AppDelegate& delegate)
{
    RunLoop::main().advance(10);
    StatusBarBanner::dismiss();
    UIAlertView::dismissAllAlerts();
    if (auto navigation = delegate.getMainNavigation())
        navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
    // The network is there, as one interface says; asking the machine for its interfaces at every
    // poll of the monitor took a sixth of the fuzzer's time.
    Reachability::sharedManager()->setInterfaceSource(
        [] { return std::vector<NetworkInterface> { { "wlan0", true, false, true } }; });
    auto application = UIApplication::make();
    UIApplication::setSharedApplication(application);
    auto& delegate = pushFuzzDelegate();
    delegate = AppDelegate::make();
    application->setDelegate(delegate);
    delegate->showFirstController();
    application->registerForRemoteNotifications();
    RunLoop::main().runPending();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& delegate = pushFuzzDelegate();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto payload = RemoteNotificationService::payloadFromText(text);

    for (bool signedIn : { false, true }) {
        delegate->setModelSignin(signedIn ? std::make_shared<QvModelSignin>() : nullptr);
        delegate->setUnhandlePushContent(nullptr);
        if (payload) {
            // An object within the bound always reaches the registered application.
            for (auto state : { UIApplicationStateActive, UIApplicationStateInactive, UIApplicationStateBackground })
                if (!RemoteNotificationService::deliver(*payload, state))
                    std::abort();
            delegate->lanchingNotificationProcess(RemoteNotificationService::launchOptionsWithNotification(*payload));
        } else {
            // What the service would refuse still meets the intake as a value.
            auto value = parseBoundedJson(text);
            if (!value.is_discarded())
                delegate->handlePushNotification(value, false);
        }
        if (!signedIn)
            delegate->handleLoginedAndIntoMainPage();
        settle(*delegate);
    }
    delegate->setModelSignin(nullptr);
    // The store would otherwise grow by a row per input; each input starts from an empty one.
    QvPersistence::resetForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(QvPersistence::databaseFolderPath(), ignored);
    return 0;
}
