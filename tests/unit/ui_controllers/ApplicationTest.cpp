/*
 * Runs UIApplicationMain with a scripted host and a delegate registered by name, and checks the
 * lifecycle calls against the shared journal. The host's prepare can end the program before
 * launch, and its run gives the exit status. With no host, main runs the main run loop until
 * something stops it. The fixture saves and restores the registered host, and catches exit
 * requests in a handler.
 */
#include "ControllerTesting.h"

#include "ui/UIApplication.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIApplicationHost.h"
#include "ui/UIApplicationMain.h"
#include "ui/UIResponder.h"

namespace {

// Everything the application and its host did, in order.
std::vector<std::string>& journal()
{
    // A single list shared by the delegate, the host and the tests; each test clears it in SetUp.
    static std::vector<std::string> entries;
    return entries;
}

std::string stateName(UIApplicationState state)
{
    switch (state) {
    case UIApplicationStateActive:
        return "active";
    case UIApplicationStateInactive:
        return "inactive";
    case UIApplicationStateBackground:
        return "background";
    }
    // Reached only for a value outside the three named states.
    return "?";
}

class JournalDelegate : public UIResponder, public UIApplicationDelegate {
public:
    std::string className() const override { return "JournalDelegate"; }

    bool didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application, const std::optional<nlohmann::json>& options) override
    {
        journal().push_back("didFinishLaunching in " + stateName(application->applicationState()) + " with " + (options ? options->dump() : "no options"));
        if (onLaunch)
            onLaunch(application);
        return true;
    }
    void applicationWillResignActive(const std::shared_ptr<UIApplication>&) override { journal().push_back("willResignActive"); }
    void applicationDidEnterBackground(const std::shared_ptr<UIApplication>&) override { journal().push_back("didEnterBackground"); }
    void applicationWillEnterForeground(const std::shared_ptr<UIApplication>&) override { journal().push_back("willEnterForeground"); }
    void applicationDidBecomeActive(const std::shared_ptr<UIApplication>&) override { journal().push_back("didBecomeActive"); }

    // An optional hook called during launch; TearDown clears it so it cannot leak into other
    // tests.
    static inline std::function<void(const std::shared_ptr<UIApplication>&)> onLaunch;
};

// main launches the delegate by this registered name.
const ClassRegistrar registerJournalDelegate("ControllersTestDelegate", [] { return std::make_shared<JournalDelegate>(); });

class JournalHost : public UIApplicationHost {
public:
    std::optional<int> prepare(int argc, char** argv) override
    {
        // argv[1] is read, so the command line needs at least two arguments; main always passes
        // two.
        journal().push_back("prepare " + std::to_string(argc) + " " + argv[1]);
        // A value ends the program with that status before anything launches; none lets the launch
        // go on.
        return endBeforeLaunch;
    }
    std::optional<nlohmann::json> launchOptions() const override
    {
        // The delegate receives these options at launch and writes them to the journal as JSON.
        return nlohmann::json { { UIApplicationLaunchOptionsRemoteNotificationKey, { { "pushType", "1" } } } };
    }
    int run() override
    {
        journal().push_back("run");
        // main returns this value as its exit status.
        return 5;
    }
    std::optional<int> endBeforeLaunch;
};

struct ApplicationTest : ControllerTest {
    void SetUp() override
    {
        ControllerTest::SetUp();
        journal().clear();
        savedHost = UIApplicationHost::registeredHost();
        // Exit requests are recorded instead of ending the test process.
        UIApplication::setExitHandler([this](int status) { exitStatuses.push_back(status); });
    }
    void TearDown() override
    {
        UIApplicationHost::registerHost(savedHost);
        JournalDelegate::onLaunch = nullptr;
        ControllerTest::TearDown();
    }
    // Sends "qvmerchant --script" with the usual null entry after the last argument, and names the
    // delegate by its registered class name.
    int main(const std::shared_ptr<UIApplicationHost>& host)
    {
        UIApplicationHost::registerHost(host);
        std::string program = "qvmerchant", argument = "--script";
        char* argv[] = { program.data(), argument.data(), nullptr };
        return UIApplicationMain(2, argv, std::nullopt, "ControllersTestDelegate");
    }

    std::shared_ptr<UIApplicationHost> savedHost;
    std::vector<int> exitStatuses;
};

TEST_F(ApplicationTest, MainPreparesTheHostLaunchesTheNamedDelegateThenRunsTheHost)
{
    auto host = std::make_shared<JournalHost>();
    EXPECT_EQ(main(host), 5) << "the host's run gives the exit status";
    // The delegate launches while inactive, becomes active, and only then does the host run.
    EXPECT_EQ(journal(), (std::vector<std::string> {
                             "prepare 2 --script",
                             R"(didFinishLaunching in inactive with {"UIApplicationLaunchOptionsRemoteNotificationKey":{"pushType":"1"}})",
                             "didBecomeActive",
                             "run",
                         }));
    auto application = UIApplication::sharedApplication();
    EXPECT_TRUE(std::dynamic_pointer_cast<JournalDelegate>(application->delegate()));
    EXPECT_EQ(application->applicationState(), UIApplicationStateActive);
}

TEST_F(ApplicationTest, AHostThatEndsBeforeLaunchGivesItsStatusAndNothingLaunches)
{
    auto host = std::make_shared<JournalHost>();
    host->endBeforeLaunch = 2;
    // prepare's status is returned, and the delegate never launches.
    EXPECT_EQ(main(host), 2);
    EXPECT_EQ(journal(), (std::vector<std::string> { "prepare 2 --script" }));
}

TEST_F(ApplicationTest, WithoutAHostMainRunsTheRunLoopAndTheExitGoesThroughTheHandler)
{
    JournalDelegate::onLaunch = [](const std::shared_ptr<UIApplication>& application) {
        EXPECT_TRUE(application->openURL("itms-services:///?action=download-manifest;url=http://127.0.0.1/app.plist"));
        application->exitProcess(0);
        // Queued during launch, this task runs once main has started the loop and then stops it,
        // which lets main return.
        RunLoop::main().async([] {
            journal().push_back("loop ran");
            RunLoop::main().stop();
        });
    };
    // exitProcess(0) only reached the handler, so the launch went on and the loop ran.
    EXPECT_EQ(main(nullptr), 0);
    EXPECT_EQ(exitStatuses, (std::vector<int> { 0 }));
    EXPECT_EQ(journal().back(), "loop ran");
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(),
        (std::vector<std::string> { "itms-services:///?action=download-manifest;url=http://127.0.0.1/app.plist" }));
}

TEST_F(ApplicationTest, StateChangesTellTheDelegateEachStepInPlatformOrder)
{
    struct Case {
        UIApplicationState from, to;
        std::vector<std::string> callbacks;
    };
    const Case cases[] = {
        { UIApplicationStateActive, UIApplicationStateBackground, { "willResignActive", "didEnterBackground" } },
        { UIApplicationStateBackground, UIApplicationStateActive, { "willEnterForeground", "didBecomeActive" } },
        { UIApplicationStateActive, UIApplicationStateInactive, { "willResignActive" } },
        { UIApplicationStateInactive, UIApplicationStateActive, { "didBecomeActive" } },
        { UIApplicationStateBackground, UIApplicationStateInactive, { "willEnterForeground" } },
        { UIApplicationStateActive, UIApplicationStateActive, {} },
    };
    auto application = UIApplication::sharedApplication();
    for (auto& c : cases) {
        SCOPED_TRACE(stateName(c.from) + " to " + stateName(c.to));
        // Without a delegate, moving to the start state logs nothing. The fresh delegate then
        // hears only the change under test.
        application->setDelegate(nullptr);
        application->setApplicationState(c.from);
        application->setDelegate(std::make_shared<JournalDelegate>());
        journal().clear();
        // Leaving active passes through willResignActive, and reaching active ends with
        // didBecomeActive. Background to inactive logs only willEnterForeground, and no change
        // logs nothing.
        application->setApplicationState(c.to);
        EXPECT_EQ(journal(), c.callbacks);
        EXPECT_EQ(application->applicationState(), c.to);
    }
}

TEST_F(ApplicationTest, OnlyURLsWithASchemeCanBeOpenedButEveryRequestIsRecorded)
{
    auto application = UIApplication::sharedApplication();
    struct Case {
        std::string url;
        bool opens;
    };
    // A URL opens only if it starts with a letter-led scheme: empty text, text with no scheme and
    // "1http" are refused.
    const Case cases[] = {
        { "itms-services:///?action=download-manifest;url=http://127.0.0.1/a b.plist", true },
        { "http://127.0.0.1/", true },
        { "", false },
        { "no scheme", false },
        { "1http://127.0.0.1/", false },
    };
    std::vector<std::string> expected;
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(application->openURL(c.url), c.opens);
        EXPECT_EQ(application->canOpenURL(c.url), c.opens);
        // Both openURL and canOpenURL are called, yet only one entry is expected per case, so only
        // openURL records, whether or not it opens.
        expected.push_back(c.url);
    }
    EXPECT_EQ(application->openedURLs(), expected);
}

} // namespace
