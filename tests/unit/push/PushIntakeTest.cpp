/*
 * Drives push intake through the PushFixture application and checks what each payload becomes. The
 * checks cover the registration form chosen by system version, the device token and its masking,
 * and the single pending slot before sign-in. They also cover launch options, secret masking in
 * logs, how payload values become model values, how the store binds them, and the nesting bound.
 * Most cases deliver through RemoteNotificationService, which needs a registered application;
 * others call the delegate's handlePushNotification directly. Cases that share the pending slot
 * clear it first, because each delivery before sign-in may replace what it holds.
 */
#include "PushFixture.h"

#include "QvKit/QvUtility.h"

#include "foundation/BoundedJson.h"
#include "foundation/UIDevice.h"

#include <cstdint>
#include <limits>

namespace {

using PushIntakeTest = PushFixture;

TEST_F(PushIntakeTest, RegistrationTakesTheNewerFormFromVersion8On)
{
    struct Case {
        const char* systemVersion;
        bool newerForm;
    };
    // The split falls between 7.1.2 and 8.0. An empty version counts as below 8.
    const Case cases[] = { { "7.0", false }, { "7.1.2", false }, { "8.0", true }, { "8.4.1", true }, { "10.3", true }, { "", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemVersion);
        UIDevice::currentDevice().setSystemVersion(c.systemVersion);
        // A fresh application for each case keeps registration from an earlier case or from SetUp
        // from carrying over. initPush registers whichever application is shared at the time.
        auto fresh = UIApplication::make();
        UIApplication::setSharedApplication(fresh);
        delegate->initPush();
        const unsigned long all = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
        EXPECT_EQ(fresh->isRegisteredForRemoteNotifications(), c.newerForm);
        EXPECT_EQ(fresh->currentUserNotificationSettings().has_value(), c.newerForm);
        if (c.newerForm) {
            EXPECT_EQ(fresh->currentUserNotificationSettings()->types, all);
            EXPECT_TRUE(fresh->currentUserNotificationSettings()->categories.empty());
        }
        // With the newer form the older type mask reads 0; with the older form it holds all three
        // types. Either way the service treats the application as registered.
        EXPECT_EQ(fresh->enabledRemoteNotificationTypes(), c.newerForm ? 0u : all);
        EXPECT_TRUE(RemoteNotificationService::isRegistered(*fresh));
    }
    // Restores the device's system version so later tests see the default.
    UIDevice::currentDevice().reset();
}

TEST_F(PushIntakeTest, TheTokenIsKeptAsUpperCaseHexForTheSignInAndNeverLogged)
{
    EXPECT_EQ(QvUtility::getDeviceToken(), "");
    // Bytes 0x0a 0xff 0x00 0x7c become "0AFF007C": two upper-case hex digits per byte, with the
    // zero byte kept as "00".
    ASSERT_TRUE(RemoteNotificationService::answerRegistration({ 0x0a, 0xff, 0x00, 0x7c }));
    EXPECT_EQ(delegate->deviceToken(), "0AFF007C");
    EXPECT_EQ(QvUtility::getDeviceToken(), "0AFF007C");
    EXPECT_TRUE(logged("TOKEN String:<masked>"));
    EXPECT_FALSE(logged("0AFF007C"));

    ASSERT_TRUE(RemoteNotificationService::answerRegistration({ 0x01 }));
    EXPECT_EQ(delegate->deviceToken(), "01") << "a later answer replaces the token";

    // The error's domain and code must appear in the log line, while the stored token stays as it
    // was.
    auto error = std::make_shared<NSError>(NSError { "NSCocoaErrorDomain", 3010, "no push here" });
    ASSERT_TRUE(RemoteNotificationService::failRegistration(error));
    EXPECT_EQ(delegate->deviceToken(), "01") << "a failure leaves the token";
    EXPECT_TRUE(logged("didFailToRegisterForRemoteNotificationsWithError: Error Domain=NSCocoaErrorDomain Code=3010"));
}

TEST_F(PushIntakeTest, ThePushServiceAnswersOnlyAnApplicationThatRegistered)
{
    // A fresh application that never registered replaces the fixture's. The delegate is still
    // attached, so the missing registration alone explains the refusals.
    UIApplication::setSharedApplication(UIApplication::make());
    UIApplication::sharedApplication()->setDelegate(delegate);
    EXPECT_FALSE(RemoteNotificationService::answerRegistration({ 1 }));
    EXPECT_FALSE(RemoteNotificationService::deliver(messagePayload(1), UIApplicationStateActive));
    EXPECT_FALSE(delegate->deviceToken());
    EXPECT_FALSE(delegate->unhandlePushContent());
}

// Before any sign-in: which notification holds the one slot, and whether the replay will count it
// as opened. Each step is a payload and the state it arrives in.
TEST_F(PushIntakeTest, ThePendingSlotKeepsOneNotificationByItsRules)
{
    struct Step {
        char kind; // 'o' order notification, 'm' general message
        int id;
        UIApplicationState state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        char slotKind;
        int slotId;
        bool opened;
    };
    // Cases show that an Active delivery leaves the flag unset, while Inactive and Background
    // deliveries both set it.
    const auto A = UIApplicationStateActive, I = UIApplicationStateInactive, B = UIApplicationStateBackground;
    // For example, message 1 then order 2 arriving Inactive: the opened order displaces the
    // message and sets the flag. Order 1 in Background then order 2 Active: order 2 replaces order
    // 1 by the ordinary rule, and the flag from order 1 stays set.
    const std::vector<Case> cases = {
        { "an order notification fills the empty slot", { { 'o', 1, A } }, 'o', 1, false },
        { "a message replaces an order notification", { { 'o', 1, A }, { 'm', 2, A } }, 'm', 2, false },
        { "an order notification never replaces a message", { { 'o', 1, A }, { 'm', 2, A }, { 'o', 3, A } }, 'm', 2, false },
        { "a message replaces a message", { { 'm', 1, A }, { 'm', 2, A } }, 'm', 2, false },
        { "an order notification replaces an order notification", { { 'o', 1, A }, { 'o', 2, A } }, 'o', 2, false },
        { "an opened notification always takes the slot", { { 'm', 1, A }, { 'o', 2, I } }, 'o', 2, true },
        { "the opened flag stays with a later notification", { { 'o', 1, B }, { 'o', 2, A } }, 'o', 2, true },
        { "an opened message keeps an order notification out", { { 'm', 1, B }, { 'o', 2, A } }, 'm', 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot and the opened flag both outlive a case, so both are cleared before the next
        // case's steps.
        delegate->setUnhandlePushContent(nullptr);
        delegate->setHasLaunchPushContent(false);
        for (const auto& step : c.steps)
            deliver(step.kind == 'o' ? orderPayload(std::to_string(step.id), 1) : messagePayload(step.id), step.state);
        if (c.slotKind == 'o') {
            ASSERT_TRUE(pendingOrder());
            EXPECT_EQ(pendingOrder()->orderId(), std::to_string(c.slotId));
        } else {
            ASSERT_TRUE(pendingMessage());
            EXPECT_EQ(pendingMessage()->messageId()->longLongValue(), c.slotId);
        }
        EXPECT_EQ(delegate->hasLaunchPushContent(), c.opened);
        EXPECT_FALSE(StatusBarBanner::isVisible()) << "nothing shows before a sign-in";
        EXPECT_TRUE(posted.empty());
    }
}

TEST_F(PushIntakeTest, TheNotificationThatLaunchedTheApplicationIsPendingAndOpened)
{
    // The payload is wrapped in launch options the way the service builds them, then read back as
    // both pending and opened.
    delegate->lanchingNotificationProcess(RemoteNotificationService::launchOptionsWithNotification(orderPayload("1506010000729", 1)));
    ASSERT_TRUE(pendingOrder());
    EXPECT_EQ(pendingOrder()->orderId(), "1506010000729");
    EXPECT_TRUE(delegate->hasLaunchPushContent());
    EXPECT_TRUE(logged("get pushuserInfo(isLaunch=1 - hasLogin=0):"));

    delegate->setUnhandlePushContent(nullptr);
    // Empty options, options without the notification key and a non-object must each leave the
    // slot empty, and so must no options at all.
    for (const auto& options : { nlohmann::json::object(), nlohmann::json { { "other", 1 } }, nlohmann::json::array() })
        delegate->lanchingNotificationProcess(options);
    delegate->lanchingNotificationProcess(std::nullopt);
    EXPECT_FALSE(delegate->unhandlePushContent()) << "launch options without a notification leave the slot empty";
}

// The payload's log line masks a secret in it whatever its shape, as every log line does.
TEST_F(PushIntakeTest, ASecretInAPayloadIsMaskedInItsLogLine)
{
    // Both a text value and a list under the secret keys print as a single "<masked>" string. The
    // alert text prints in full.
    delegate->handlePushNotification(nlohmann::json { { "aps", { { "alert", "消息" } } }, { "messageId", 9 },
                                         { "accessToken", "5ad0f3e1" }, { "pushTokens", { "a1b2", "c3d4" } } },
        false);
    EXPECT_TRUE(logged("\"accessToken\": \"<masked>\""));
    EXPECT_TRUE(logged("\"pushTokens\": \"<masked>\""));
    for (const char* secret : { "5ad0f3e1", "a1b2", "c3d4" })
        EXPECT_FALSE(logged(secret)) << secret;
    EXPECT_TRUE(logged("\"alert\": \"消息\""));
}

// How payload values become the models' values.
TEST_F(PushIntakeTest, GeneralMessagesReadTheirNumbersAsIntegers)
{
    const auto max = std::numeric_limits<std::int64_t>::max(), min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        nlohmann::json messageId; // null: no member
        std::int64_t expected;
    };
    // Text is read the way strtoll reads it: blanks and a sign are taken, digits stop at the first
    // letter ("123abc" gives 123), and no digits give 0. Fractions truncate toward zero (-12.9
    // gives -12). Anything past 64 bits clamps to the nearer limit. A boolean counts as 1, and a
    // list or object gives 0.
    const std::vector<Case> cases = {
        { "a number", 42, 42 },
        { "digits then letters", "123abc", 123 },
        { "no member", nullptr, 0 },
        { "leading space and sign", "  -17", -17 },
        { "plus sign", "+8", 8 },
        { "no digits", "abc", 0 },
        { "empty text", "", 0 },
        { "a fraction", 12.9, 12 },
        { "a negative fraction", -12.9, -12 },
        { "text beyond 64 bits", "99999999999999999999", max },
        { "negative text beyond 64 bits", "-99999999999999999999", min },
        { "a number beyond 64 bits", 1e30, max },
        { "an unsigned number beyond 64 bits", 18446744073709551615ull, max },
        { "a boolean", true, 1 },
        { "a list", nlohmann::json::array({ 7 }), 0 },
        { "an object", { { "id", 7 } }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // messageType arrives as the text "3" and must read as the integer 3 in every case.
        nlohmann::json payload = { { "aps", { { "alert", "x" } } }, { "messageType", "3" } };
        if (!c.messageId.is_null())
            payload["messageId"] = c.messageId;
        delegate->handlePushNotification(payload, false);
        ASSERT_TRUE(pendingMessage());
        // A message id is present even when the payload has none; it then holds 0.
        ASSERT_TRUE(pendingMessage()->messageId());
        EXPECT_EQ(pendingMessage()->messageId()->longLongValue(), c.expected);
        EXPECT_EQ(pendingMessage()->messageType()->longLongValue(), 3);
    }
    // The rejected value is printed as compact JSON in the log line.
    EXPECT_TRUE(logged("push payload value of \"messageId\" is not usable and is left out: [7]"));
}

// The store binds "expireTime" with the type the payload gave it; the column's numeric affinity
// then does what it does with any value bound so. Nothing is written as NULL.
TEST_F(PushIntakeTest, ExpireTimeIsStoredAsThePayloadGivesIt)
{
    struct Case {
        const char* name;
        nlohmann::json expireTime; // null: no member
        const char* type;
        const char* stored;
    };
    // Text that the numeric affinity can read as an integer is stored as one, so " 123" becomes
    // 123. Other text, including "nan" and "inf", stays text. A missing member is bound as 0, not
    // NULL.
    const std::vector<Case> cases = {
        { "a number", 1435680000000LL, "integer", "1435680000000" },
        { "a fraction", 12.5, "real", "12.5" },
        { "digits as text", "1435680000000", "integer", "1435680000000" },
        { "a date as text", "2025-01-01", "text", "2025-01-01" },
        { "digits after a blank", " 123", "integer", "123" },
        { "nan as text", "nan", "text", "nan" },
        { "inf as text", "inf", "text", "inf" },
        { "a boolean", true, "integer", "1" },
        { "no member", nullptr, "integer", "0" },
    };
    // Each case takes a new id from 101 on, because the store refuses a message id it already
    // holds.
    long long messageId = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json payload = messagePayload(++messageId);
        if (!c.expireTime.is_null())
            payload["expireTime"] = c.expireTime;
        deliver(payload);
        auto db = SqlDatabase::databaseWithPath(QvPersistence::databaseFolderPath() + "/persistence.db");
        ASSERT_TRUE(db->open());
        // typeof shows the storage class SQLite kept for the value, read straight from the file.
        auto rows = db->executeQuery("SELECT typeof(expireTime) AS t, expireTime AS v FROM Message WHERE messageId = :id", { { "id", messageId } });
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->stringForColumn("t"), c.type);
        EXPECT_EQ(rows->stringForColumn("v"), c.stored);
        db->close();
    }
}

// "userId" is bound as the payload gives it too, never turned into text first: its column's text
// affinity then writes a number as SQLite writes it (1001.0 stays "1001.0", not "1001").
TEST_F(PushIntakeTest, UserIdIsStoredAsThePayloadGivesIt)
{
    struct Case {
        const char* name;
        nlohmann::json userId; // null: no member
        const char* stored;
    };
    // Text affinity keeps the leading zeros of "0042", and a missing member is bound as 0 and
    // stored as "0".
    const std::vector<Case> cases = {
        { "a whole number written as a fraction", 1001.0, "1001.0" },
        { "a fraction", 12.5, "12.5" },
        { "an integer", 1001, "1001" },
        { "text", "u-9", "u-9" },
        { "digits as text", "0042", "0042" },
        { "no member", nullptr, "0" },
    };
    // Each case takes a new id so no row collides with an earlier one.
    long long messageId = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json payload = messagePayload(++messageId);
        if (!c.userId.is_null())
            payload["userId"] = c.userId;
        deliver(payload);
        auto db = SqlDatabase::databaseWithPath(QvPersistence::databaseFolderPath() + "/persistence.db");
        ASSERT_TRUE(db->open());
        auto rows = db->executeQuery("SELECT typeof(userId) AS t, userId AS v FROM Message WHERE messageId = :id", { { "id", messageId } });
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->stringForColumn("t"), "text");
        EXPECT_EQ(rows->stringForColumn("v"), c.stored);
        db->close();
    }
}

TEST_F(PushIntakeTest, PushTypeDecidesTheModelAndTheTitleComesFromTheAlert)
{
    struct Case {
        const char* name;
        nlohmann::json payload;
        bool order;
        std::optional<std::string> title;
    };
    const nlohmann::json aps = { { "alert", "新订单" } };
    // Non-empty text or a number as pushType gives an order notification; empty text, null, a list
    // or no member gives a general message. The title is the alert when aps is an object holding
    // one. A dictionary alert gives its body and a number gives its text; otherwise there is no
    // title.
    const std::vector<Case> cases = {
        { "text push type", { { "aps", aps }, { "pushType", "1" } }, true, "新订单" },
        { "any text push type", { { "aps", aps }, { "pushType", "whatever" } }, true, "新订单" },
        { "numeric push type", { { "aps", aps }, { "pushType", 1 } }, true, "新订单" },
        { "empty push type", { { "aps", aps }, { "pushType", "" } }, false, "新订单" },
        { "no push type", { { "aps", aps } }, false, "新订单" },
        { "null push type", { { "aps", aps }, { "pushType", nullptr } }, false, "新订单" },
        { "list push type", { { "aps", aps }, { "pushType", { "1" } } }, false, "新订单" },
        { "no aps", { { "pushType", "1" } }, true, std::nullopt },
        { "aps without alert", { { "aps", { { "badge", 1 } } }, { "pushType", "1" } }, true, std::nullopt },
        { "aps not a dictionary", { { "aps", "新订单" }, { "pushType", "1" } }, true, std::nullopt },
        { "alert as a dictionary", { { "aps", { { "alert", { { "title", "t" }, { "body", "正文" } } } } } }, false, "正文" },
        { "numeric alert", { { "aps", { { "alert", 5 } } } }, false, "5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An order notification never replaces a message held in the slot, so the slot is emptied
        // before every case.
        delegate->setUnhandlePushContent(nullptr);
        delegate->handlePushNotification(c.payload, true);
        if (c.order) {
            ASSERT_TRUE(pendingOrder());
            EXPECT_EQ(pendingOrder()->messageTitle(), c.title);
        } else {
            ASSERT_TRUE(pendingMessage());
            EXPECT_EQ(pendingMessage()->messageTitle(), c.title);
        }
    }
}

TEST_F(PushIntakeTest, OrderNotificationsTakeTheirFieldsAndANumericOrderIdAsText)
{
    // orderId arrives as a number and is kept as its digits. orderType "5" and bindType "2x" read
    // their leading digits, orderStatus 7.8 truncates to 7, and type 3 becomes text.
    delegate->handlePushNotification({ { "aps", { { "alert", "新订单" } } }, { "pushType", "order" }, { "orderId", 1506010000729 },
                                         { "orderType", "5" }, { "orderStatus", 7.8 }, { "bindType", "2x" }, { "messageId", "m-1" },
                                         { "operate", "new" }, { "type", 3 }, { "linkCode", 9 }, { "content", "c" }, { "appUUID", "u" } },
        false);
    auto order = pendingOrder();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderId(), "1506010000729");
    EXPECT_EQ(order->orderType(), 5);
    EXPECT_EQ(order->orderStatus(), 7);
    EXPECT_EQ(order->bindType(), 2);
    EXPECT_EQ(order->messageId(), "m-1");
    EXPECT_EQ(order->pushType(), "order");
    EXPECT_EQ(order->operate(), "new");
    EXPECT_EQ(order->type(), "3");
    EXPECT_EQ(order->linkCode(), 0) << "never read from the payload";
    EXPECT_FALSE(order->content());
    EXPECT_FALSE(order->appUUID());
}

TEST_F(PushIntakeTest, APayloadThatIsNoDictionaryIsLoggedAndDropped)
{
    // A valid message fills the slot first, so each dropped payload can be shown to leave it
    // alone.
    delegate->handlePushNotification(messagePayload(9), false);
    // An array, a string, null and a number: none of them is a dictionary.
    for (const auto& payload : { nlohmann::json::array({ 1, 2 }), nlohmann::json("text"), nlohmann::json(), nlohmann::json(3) }) {
        SCOPED_TRACE(payload.dump());
        delegate->handlePushNotification(payload, true);
        ASSERT_TRUE(pendingMessage()) << "the slot keeps what it held";
        EXPECT_EQ(pendingMessage()->messageId()->longLongValue(), 9);
        EXPECT_FALSE(delegate->hasLaunchPushContent());
    }
    EXPECT_TRUE(logged("push payload is not a dictionary and is dropped"));
}

// Printing and reading a payload walk it recursively; one nested beyond the bound is refused
// whole, at the text and at the intake, and whatever was pending stays.
TEST_F(PushIntakeTest, APayloadNestedBeyondTheBoundIsMalformed)
{
    const std::size_t bound = kJsonNestingBound;
    // Builds text nested to exactly `depth` levels. The outer object and the aps object are two
    // levels, and depth - 2 brackets wrap the alert. At the bound this reaches the limit exactly;
    // one more bracket passes it.
    auto alertNested = [](std::size_t depth) {
        return R"({"aps": {"alert": )" + std::string(depth - 2, '[') + "\"新\"" + std::string(depth - 2, ']') + "}, \"messageId\": 7}";
    };
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        { "at the bound", alertNested(bound), true },
        { "one level past it", alertNested(bound + 1), false },
        { "thirty thousand levels", alertNested(30000), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        auto payload = RemoteNotificationService::payloadFromText(c.text, &reason);
        EXPECT_EQ(payload.has_value(), c.read);
        // A payload that is read leaves the reason empty. A refused one names the depth limit,
        // whatever its actual depth.
        EXPECT_EQ(reason, c.read ? "" : "the payload nests deeper than 256 levels");
    }

    // A value made elsewhere reaches the intake unparsed: it is measured there.
    nlohmann::json deep = "新";
    // Wraps the string in `bound` arrays. Placed under aps.alert inside the payload object, it
    // nests bound + 2 levels, past the limit.
    for (std::size_t i = 0; i < bound; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        // Moving the growing tree into its new parent avoids copying it on each of the `bound`
        // steps.
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    nlohmann::json payload = messagePayload(8);
    payload["aps"]["alert"] = std::move(deep);
    // The service refuses the deep payload without delivering it.
    EXPECT_FALSE(RemoteNotificationService::deliver(payload, UIApplicationStateActive));
    for (bool signedIn : { false, true }) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            signIn();
        // Well-formed message 9 goes in before the deep payload each round, so there is something
        // in the slot to keep.
        delegate->handlePushNotification(messagePayload(9), false);
        delegate->handlePushNotification(payload, true);
        if (!signedIn) {
            ASSERT_TRUE(pendingMessage()) << "the slot keeps what it held";
            EXPECT_EQ(pendingMessage()->messageId()->longLongValue(), 9);
            EXPECT_FALSE(delegate->hasLaunchPushContent());
        }
    }
    EXPECT_EQ(messageRowCount(), 1) << "only the well-formed message is stored";
    EXPECT_TRUE(logged("push payload nests deeper than 256 levels and is dropped"));
    EXPECT_EQ(posted.size(), 1u) << "signed in, only the well-formed message is posted";
}

} // namespace
