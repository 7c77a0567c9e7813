/*
 * Builds the same application for each push test in a fixed order. The main run loop, banner, test
 * bundle and persistence are reset and log capture attaches first. Then a new UIApplication
 * becomes the shared one, an AppDelegate becomes its delegate, shows its first controller and
 * registers for remote notifications. Observers for the two notification names append each post to
 * `posted` in arrival order. TearDown releases the pieces in an order that keeps captured pointers
 * valid. Helpers build payloads, read the delegate's pending slot and count stored rows.
 */
#pragma once
// An application whose delegate is an AppDelegate with its window and sign-in stack, a fresh
// home folder (so a fresh message store), the stand-in "Order" detail screens, a memory log
// sink, and a record of the "order" and "message" notifications posted.

#include "AppDelegate.h"
#include "LogCapture.h"
#include "Models/QvModelPushMessage.h"
#include "Models/QvModelPushNotification.h"
#include "Models/QvModelSignin.h"
#include "Order/OrderListItemModel.h"
#include "Storage/QvLog.h"
#include "Storage/QvPersistence.h"
#include "StandInScreens.h"
#include "TestBundle.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "services/banner/StatusBarBanner.h"
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"
#include "services/push/RemoteNotificationService.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One notification seen by the fixture: its name, and the value posted under the "pushContent"
// userInfo key.
struct Posted {
    std::string name;
    std::shared_ptr<NSObject> content;
};

class PushFixture : public testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().reset();
        StatusBarBanner::dismiss();
        bundle = std::make_unique<TestBundle>();
        QvPersistence::resetForTesting();
        logCapture.attach();

        application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        // The push service answers only an application that registered, so without this call
        // deliver and answerRegistration would be refused.
        application->registerForRemoteNotifications();

        for (const char* name : { "order", "message" }) {
            observers.push_back(NSNotificationCenter::defaultCenter().addObserverForName(name, nullptr, nullptr,
                [this](const NSNotification& note) {
                    // The block captures `this`, so every observer must be removed before the
                    // fixture goes away.
                    posted.push_back({ note.name(), note.userInfoValue<std::shared_ptr<NSObject>>("pushContent") });
                }));
        }
    }

    void TearDown() override
    {
        // Observers are removed first because their blocks write into this fixture.
        for (auto& observer : observers)
            NSNotificationCenter::defaultCenter().removeObserver(observer);
        StatusBarBanner::dismiss();
        UIAlertView::dismissAllAlerts();
        delegate.reset();
        UIApplication::setSharedApplication(nullptr);
        logCapture.detach();
        QvPersistence::resetForTesting();
        RunLoop::main().reset();
    }

    // A default-constructed sign-in model is used; the tests only need the delegate to hold one.
    void signIn() { delegate->setModelSignin(std::make_shared<QvModelSignin>()); }

    // The push service hands the payload over with the application in `state`.
    void deliver(const nlohmann::json& payload, UIApplicationState state = UIApplicationStateActive)
    {
        // An ASSERT inside a void helper ends only this helper, not the calling test. A refused
        // delivery is still recorded as a failure, with the payload dumped.
        ASSERT_TRUE(RemoteNotificationService::deliver(payload, state)) << payload.dump();
    }

    static nlohmann::json orderPayload(const std::string& orderId, int orderType, const std::string& title = "您有新的订单")
    {
        // A text pushType makes the delegate read this as an order notification. orderStatus is
        // always 5.
        return { { "aps", { { "alert", title }, { "sound", "default" } } }, { "pushType", "1" }, { "orderId", orderId },
            { "orderType", orderType }, { "orderStatus", 5 } };
    }
    static nlohmann::json messagePayload(long long messageId, const std::string& title = "系统消息")
    {
        // There is no pushType, so the delegate reads this as a general message. messageType is
        // always 1.
        return { { "aps", { { "alert", title } } }, { "messageId", messageId }, { "messageType", 1 } };
    }

    std::shared_ptr<QvModelPushNotification> pendingOrder() const
    {
        // Null when the slot is empty or holds a general message instead.
        return std::dynamic_pointer_cast<QvModelPushNotification>(delegate->unhandlePushContent());
    }
    std::shared_ptr<QvModelPushMessage> pendingMessage() const
    {
        return std::dynamic_pointer_cast<QvModelPushMessage>(delegate->unhandlePushContent());
    }

    std::shared_ptr<StandInOrderScreen> topOrderScreen() const
    {
        auto navigation = delegate->getMainNavigation();
        return navigation ? std::dynamic_pointer_cast<StandInOrderScreen>(navigation->topViewController()) : nullptr;
    }

    // Rows of the store's table, read straight from its file.
    static long long messageRowCount()
    {
        auto db = SqlDatabase::databaseWithPath(QvPersistence::databaseFolderPath() + "/persistence.db");
        if (!db->open())
            return -1;
        auto rows = db->executeQuery("SELECT count(*) AS n FROM Message");
        // -1 covers both a store that will not open and a query that returns no row, so 0 always
        // means a readable, empty table.
        long long count = rows && rows->next() ? rows->longLongIntForColumn("n") : -1;
        db->close();
        return count;
    }

    std::vector<std::string> logLines() { return logCapture.lines(); }
    bool logged(const std::string& text) { return logCapture.logged(text); }

    std::unique_ptr<TestBundle> bundle;
    ScopedStoryboard orderStoryboard { "Order", defineStandInOrderStoryboard };
    LogCapture logCapture { std::make_shared<QvLog>() };
    // The same sink the capture writes to, so freshStore can clear captured lines directly.
    std::shared_ptr<MemoryLogSink> memory = logCapture.memory;
    std::shared_ptr<UIApplication> application;
    std::shared_ptr<AppDelegate> delegate;
    std::vector<std::shared_ptr<NSObject>> observers;
    std::vector<Posted> posted;
};
