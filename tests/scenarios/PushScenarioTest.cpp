/*
 * Runs the whole application with the push service, the update check and captured logging. The
 * tests check the launch order, delivery of notifications in each application state, the device's
 * report on each notification, the storing of messages that arrive before sign-in, and the update
 * offer. PushScenario dismisses any banner, resets persistence and installs an exit handler that
 * records statuses instead of ending the process, all before the base SetUp launches; TearDown
 * undoes these after the base teardown. The subclasses override beforeLaunch to register
 * storyboards and set launch options or bundle info, and both call PushScenario::beforeLaunch so
 * the log is captured from the launch's first line.
 */
#include "AppScenario.h"
#include "HangGuard.h"
#include "LogCapture.h"

#include "Models/QvModelPushMessage.h"
#include "Networking/QvNetworking.h"
#include "Order/OrderListItemModel.h"
#include "Storage/QvLog.h"
#include "Storage/QvPersistence.h"
#include "StandInScreens.h"

#include "device/SystemEvents.h"
#include "foundation/RunLoop.h"
#include "services/banner/StatusBarBanner.h"
#include "services/push/RemoteNotificationService.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace scenario {
namespace {

// Waiting for one request on this path tells the launch test that the start-up steps it checks
// have run.
const char* const kCheckUpdatePath = "merchant-service/interface/version/checkUpdate.do";

// The application end to end with the push service and the update check: the detail screens
// and the home page stand in for the ones other parts provide (the home page replays the pending
// push as it loads). The process's end is recorded, not done.
class PushScenario : public AppScenario {
protected:
    void SetUp() override
    {
        StatusBarBanner::dismiss();
        QvPersistence::resetForTesting();
        // The handler only appends the status, so a test can assert on exits that would otherwise
        // end the test process.
        UIApplication::setExitHandler([this](int status) { exitStatuses.push_back(status); });
        AppScenario::SetUp();
    }
    void TearDown() override
    {
        AppScenario::TearDown();
        // The handler is cleared only after the base teardown, so an exit during that teardown is
        // still recorded in this fixture.
        UIApplication::setExitHandler(nullptr);
        StatusBarBanner::dismiss();
        QvPersistence::resetForTesting();
        logCapture.detach();
    }
    void beforeLaunch() override
    {
        orderStoryboard.emplace("Order", defineStandInOrderStoryboard);
        mainPageStoryboard.emplace("MainPage", defineReplayingMainPageStoryboard);
        logCapture.attach();
    }

    // Log lines in order, each a message without its time.
    std::vector<std::string> logLines() { return logCapture.lines(); }
    // The index of the first line containing `text`, or -1.
    long lineIndex(const std::vector<std::string>& lines, const std::string& text)
    {
        auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
        // For example, with lines {"a", "net create client"} and text "client" the result is 1; a
        // missing line gives -1, which fails the ordering checks that follow.
        return found == lines.end() ? -1 : static_cast<long>(found - lines.begin());
    }

    static std::string orderPayload(const std::string& orderId, int orderType)
    {
        // Builds an order notification: an aps alert, pushType as the string "1", orderId as a
        // string and orderType as a number.
        return nlohmann::json { { "aps", { { "alert", "您有新的订单" } } }, { "pushType", "1" }, { "orderId", orderId },
            { "orderType", orderType } }
            .dump();
    }

    // Put in place after the fixture's process reset (which restores the start-up storyboards)
    // and before the launch.
    std::optional<ScopedStoryboard> orderStoryboard;
    std::optional<ScopedStoryboard> mainPageStoryboard;
    // The capture wraps a fresh QvLog; it is attached in beforeLaunch and detached in TearDown.
    LogCapture logCapture { std::make_shared<QvLog>() };
    std::vector<int> exitStatuses;
};

class LaunchedFromAnOrderNotification : public PushScenario {
protected:
    void beforeLaunch() override
    {
        orderStoryboard.emplace("Order", defineStandInOrderStoryboard);
        mainPageStoryboard.emplace("MainPage", defineReplayingMainPageStoryboard);
        PushScenario::beforeLaunch();
        // The launch options carry an order notification of type 1, so the application starts as
        // if opened from it.
        launchOptions = RemoteNotificationService::launchOptionsWithNotification(nlohmann::json::parse(orderPayload("1506010000729", 1)));
    }
};

TEST_F(LaunchedFromAnOrderNotification, TheLaunchRunsInOrderAndTheFirstHomePageOpensTheOrder)
{
    // Logging, the client, push registration, the launching notification, the update check,
    // then the sign-in screen.
    ASSERT_TRUE(service.waitForRequests(kCheckUpdatePath, 1, kHangGuardSeconds));
    auto lines = logLines();
    const long client = lineIndex(lines, "net create client");
    const long intake = lineIndex(lines, "get pushuserInfo(isLaunch=1 - hasLogin=0)");
    // A request line holds the service's base URL joined to the path, so this matches the update
    // check's request.
    const long check = lineIndex(lines, "net request====>\nURL:" + service.baseUrl() + kCheckUpdatePath);
    ASSERT_GE(client, 0);
    EXPECT_LT(client, intake);
    EXPECT_LT(intake, check);
    EXPECT_TRUE(RemoteNotificationService::isRegistered(*UIApplication::sharedApplication()));
    EXPECT_TRUE(loginScreen());
    // Before sign-in the notification is only held: the stack has just the sign-in screen and the
    // delegate still has the launch content.
    EXPECT_EQ(rootNavigation()->viewControllers().size(), 1u) << "the notification waits for a sign-in";
    EXPECT_TRUE(delegate->hasLaunchPushContent());

    signIn("demo", "demo123");
    run("wait 1");
    auto stack = rootNavigation()->viewControllers();
    // After sign-in the stack is sign-in, home page and order screen; order type 1 opens
    // DeliveryOrderViewController.
    ASSERT_EQ(stack.size(), 3u) << device->render();
    EXPECT_EQ(stack[1]->className(), "QvHomePageViewController");
    auto screen = std::dynamic_pointer_cast<StandInOrderScreen>(stack[2]);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->identifier, "DeliveryOrderViewController");
    EXPECT_TRUE(screen->appearedAnimated);
    EXPECT_EQ(screen->itemModel->order()->orderId(), NSNumber(1506010000729LL));
    run("expect == DeliveryOrderViewController ==");
    // Once the order screen is shown nothing is left unhandled and no banner remains.
    EXPECT_FALSE(delegate->unhandlePushContent());
    EXPECT_FALSE(StatusBarBanner::isVisible());
}

using PushWhileRunning = PushScenario;

TEST_F(PushWhileRunning, TheDeviceAnswersTheRegistrationAndDeliversNotificationsInTheirStates)
{
    run("pushtoken 0aff00");
    signIn("demo", "demo123");
    auto signin = service.lastRequest(kSigninPath);
    ASSERT_TRUE(signin);
    // The token is given in lowercase hex and the sign-in sends it in uppercase, while the log
    // never contains it.
    EXPECT_EQ((*signin)["body"].value("deviceToken", ""), "0AFF00") << "the sign-in sends the token";
    EXPECT_FALSE(logCapture.logged("0AFF00")) << "the token stays out of the log";

    // While active, an order notification shows its alert in a banner that is gone after three
    // seconds.
    run("push active " + orderPayload("1506010000766", 1));
    run("expect ▔▔ banner (error style): 您有新的订单 ▔▔");
    run("wait 3");
    run("absent banner");

    run("push background {\"aps\": {\"alert\": \"系统维护通知\"}, \"messageId\": 88}");
    run("expect 系统维护通知");
    run("state active");
    // Back in the active state, an inactive delivery of order type 5 opens
    // TransChargeViewController.
    run("push inactive " + orderPayload("1506010001099", 5));
    run("wait 1");
    run("expect == TransChargeViewController ==");
    EXPECT_EQ(QvPersistence::instance()->getPushNotificationsLast(), nullptr) << "nothing is stored once signed in";

    // Each malformed command fails: a payload that is not an object, an unknown state, an
    // unreadable payload file and a token that is not hex.
    EXPECT_FALSE(device->execute("push active [1,2]").ok);
    EXPECT_FALSE(device->execute("push sideways {}").ok);
    EXPECT_FALSE(device->execute("push active /no/such/payload.json").ok);
    EXPECT_FALSE(device->execute("pushtoken 0g").ok);

    run("pushfail no push here");
    // A registration failure is logged with its domain, code and text, and the token already
    // received stays in place.
    EXPECT_TRUE(logCapture.logged("didFailToRegisterForRemoteNotificationsWithError: Error Domain=NSCocoaErrorDomain Code=3010 \"no push here\""));
    EXPECT_EQ(delegate->deviceToken(), "0AFF00") << "a refusal keeps the token";
}

TEST_F(PushWhileRunning, TheDevicesAnswerSaysWhatTheApplicationMadeOfTheNotification)
{
    struct Case {
        const char* name;
        bool signedIn;
        std::string line;
        std::string answer;
    };
    const Case cases[] = {
        { "a message before the sign-in", false, "push active {\"aps\": {\"alert\": \"早到\"}, \"messageId\": 7}",
            "delivered with the application active: not signed in: kept until the sign-in\n" },
        { "a second message before the sign-in", false, "push active {\"aps\": {\"alert\": \"又一条\"}, \"messageId\": 8}",
            "delivered with the application active: not signed in: kept until the sign-in, in place of the one kept before (only one is kept)\n" },
        { "an order notification behind a waiting message", false, "push active " + orderPayload("1506010000766", 1),
            "delivered with the application active: not signed in, and a general message already waits for the sign-in: this one is not kept\n" },
        { "a message sent again", false, "push active {\"aps\": {\"alert\": \"又一条\"}, \"messageId\": 8}",
            "delivered with the application active: not signed in: kept until the sign-in, in place of the one kept before (only one is kept); "
            "not written to the message store: UNIQUE constraint failed: Message.messageId\n" },
        { "an order type that has no screen", true, "push inactive " + orderPayload("1506010000766", 9),
            "delivered with the application inactive: order type 9 opens no screen\n" },
        { "a banner needs no words", true, "push active " + orderPayload("1506010000766", 1), "delivered with the application active\n" },
    };
    // The cases run in order on shared state, and sign-in happens once, at the first case that
    // needs it. The first four therefore see messages kept before sign-in: a second message
    // replaces the first, an order notification is not kept while a message waits, and resending
    // messageId 8 still replaces the kept one although the store rejects the duplicate key.
    bool signedIn = false;
    for (const auto& c : cases) {
        if (c.signedIn && !signedIn) {
            signIn("demo", "demo123");
            signedIn = true;
        }
        auto result = device->execute(c.line);
        EXPECT_TRUE(result.ok) << c.name;
        EXPECT_EQ(result.message, c.answer) << c.name;
    }
}

// A store that cannot write (here its journal can't be made: a folder holds its name, as a full
// or read-only data folder would refuse it): the answer says the message is kept in memory only,
// with the database's reason, and the log says the same.
TEST_F(PushWhileRunning, AMessageTheStoreCannotWriteIsSaidToBeKeptOnlyUntilTheSignIn)
{
    // The first message is written normally, so the store exists before its journal path is
    // blocked by a folder.
    run("push active {\"aps\": {\"alert\": \"第一条\"}, \"messageId\": 1}");
    std::filesystem::create_directories(QvPersistence::databaseFolderPath() + "/persistence.db-journal");
    auto result = device->execute("push active {\"aps\": {\"alert\": \"第二条\"}, \"messageId\": 2}");
    EXPECT_TRUE(result.ok);
    const std::string prefix = "delivered with the application active: not signed in: kept until the sign-in, in place of the one kept "
                               "before (only one is kept); not written to the message store: ";
    EXPECT_EQ(result.message.rfind(prefix, 0), 0u) << result.message;
    // The reason is whatever follows the prefix, trailing newline included; std::min keeps substr
    // in range if the answer is shorter than the prefix.
    const std::string reason = result.message.substr(std::min(prefix.size(), result.message.size()));
    EXPECT_GT(reason.size(), 1u) << "the database's own reason";
    // The log line carries the same reason without the answer's trailing newline.
    EXPECT_TRUE(logCapture.logged("message store: message 2 is not saved: " + reason.substr(0, reason.size() - 1)));
    // The folder is removed so the store can write again afterwards.
    std::filesystem::remove_all(QvPersistence::databaseFolderPath() + "/persistence.db-journal");
}

TEST_F(PushWhileRunning, MessagesBeforeTheFirstSignInAreStoredAndReplayedByTheHomePage)
{
    run("push active {\"aps\": {\"alert\": \"早到的消息\"}, \"messageId\": \"123abc\", \"userId\": 42}");
    run("absent banner");
    auto stored = QvPersistence::instance()->getPushNotificationsLast();
    ASSERT_TRUE(stored);
    // The string messageId "123abc" is stored as 123, and the numeric userId 42 as the string
    // "42".
    EXPECT_EQ(stored->messageId(), NSNumber(123));
    EXPECT_EQ(stored->userId(), "42");

    signIn("demo", "demo123");
    // Before sign-in the message showed no banner; after it, the home page replays it as one.
    run("expect ▔▔ banner (error style): 早到的消息 ▔▔");
}

class OfferedAnUpdate : public PushScenario {
protected:
    void beforeLaunch() override
    {
        orderStoryboard.emplace("Order", defineStandInOrderStoryboard);
        mainPageStoryboard.emplace("MainPage", defineReplayingMainPageStoryboard);
        PushScenario::beforeLaunch();
        // An older build of the same kind (the last component picks the settings entry).
        bundle->writeInfo(TestBundle::info("0.9.0.3"));
    }
};

TEST_F(OfferedAnUpdate, AcceptingOpensTheInstallationLinkAndEndsTheProcessWithStatusZero)
{
    std::ostringstream out;
    // The report writes opened links and the exit status to out, and its handler also records the
    // status in exitStatuses.
    SystemEvents::installExitReport(out, [this](int status) { exitStatuses.push_back(status); });
    // The update alert may appear only after the check's answer arrives, so the test waits for it
    // up to the hang guard.
    ASSERT_TRUE(RunLoop::main().waitUntil([] { return !UIAlertView::shownAlerts().empty(); }, kHangGuardSeconds)) << "no update alert";
    run("expect 发现新版本V1.0.0，是否下载更新？");
    run("expect [0] 取消");
    run("alert 确定");
    const std::string link = "itms-services:///?action=download-manifest;url=" + service.baseUrl() + "download/manifest.plist";
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), std::vector<std::string> { link });
    EXPECT_EQ(exitStatuses, std::vector<int> { 0 });
    // Confirming opens the itms-services manifest link built from the service's base URL, and the
    // report shows that link opened before the status-0 exit.
    EXPECT_NE(out.str().find("⇗ opened " + link + "\n■ the application ended with status 0"), std::string::npos) << out.str();
    run("expect ⇗ opened " + link);
}

} // namespace
} // namespace scenario
