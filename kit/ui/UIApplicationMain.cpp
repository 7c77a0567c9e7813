/*
 * Builds the shared application and its delegate from class names and lets any registered host
 * read the arguments. It then launches the delegate while the application is inactive, switches it
 * to active, and hands control to the host or to the main run loop.
 */
#include "ui/UIApplicationMain.h"

#include "foundation/RunLoop.h"
#include "ui/UIApplication.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIApplicationHost.h"

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
    const std::optional<std::string>& delegateClassName)
{
    RunLoop::main().adoptCurrentThread();

    std::shared_ptr<UIApplication> application;
    if (principalClassName) {
        // An unknown name or a class that is not a UIApplication both leave application null and
        // are reported, and the fallback below then makes a plain UIApplication.
        application = std::dynamic_pointer_cast<UIApplication>(NSClassFromString_new(*principalClassName));
        if (!application)
            reportProgrammingError("principal class " + *principalClassName + " is not an application class; using UIApplication");
    }
    if (!application)
        application = UIApplication::make();
    UIApplication::setSharedApplication(application);
    // Launching happens in the inactive state (set before there is a delegate to tell); the
    // application becomes active once launching is done.
    application->setApplicationState(UIApplicationStateInactive);

    if (delegateClassName) {
        auto object = NSClassFromString_new(*delegateClassName);
        auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(object);
        // An unknown name (a null object) is not reported but still leaves the delegate null; only
        // an object of the wrong class is reported.
        if (object && !delegate)
            reportProgrammingError("class " + *delegateClassName + " is not an application delegate");
        application->setDelegate(delegate);
    }

    auto host = UIApplicationHost::registeredHost();
    std::optional<nlohmann::json> launchOptions;
    if (host) {
        // A status from prepare returns before the delegate hears of launching, so the application
        // is left in the inactive state.
        if (auto status = host->prepare(argc, argv))
            return *status;
        launchOptions = host->launchOptions();
    }

    // The delegate's return value is not looked at; the application becomes active either way.
    if (auto delegate = application->delegate())
        delegate->didFinishLaunchingWithOptions(application, launchOptions);
    application->setApplicationState(UIApplicationStateActive);

    if (host)
        return host->run();
    RunLoop::main().run();
    return 0;
}
