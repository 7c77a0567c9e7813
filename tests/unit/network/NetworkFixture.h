#pragma once
// A client against the stand-in merchant service on loopback, an application whose delegate is
// an AppDelegate with its window and sign-in stack (so the error hook's reactions have a host),
// and a memory log sink.

#include "HangGuard.h"
#include "AppDelegate.h"
#include "KitTest.h"
#include "LogCapture.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvHud.h"
#include "Storage/QvLog.h"
#include "TestBundle.h"

#include "MerchantService.h"
#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

inline const char* const kPickupPath = "merchant-service/interface/pickup/pickupByCode.do";
inline const char* const kDeliverPath = "merchant-service/interface/order/doDeliver.do";
inline const char* const kRechargePath = "merchant-service/interface/order/doRechargeOrder.do";

// What a completion saw, and what the hook had already shown when it ran.
struct Delivery {
    bool completed { false };
    int calls { 0 };
    std::optional<QvResponse> response;
    NSErrorPtr error;
    bool headMarkedAtCompletion { false };
    std::optional<std::string> toastAtCompletion; // a toast shown since the post
    size_t alertsAtCompletion { 0 };
    std::string topControllerAtCompletion;

    std::shared_ptr<QvModelBaseHead> head() const
    {
        auto package = response ? std::dynamic_pointer_cast<QvModelPkgBase>(response->result) : nullptr;
        return package ? package->head() : nullptr;
    }
};

class NetworkFixture : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        port = service.start(0);
        ASSERT_GT(port, 0) << service.loadError();
        bundle = std::make_unique<TestBundle>(service.baseUrl());

        logCapture.attach();

        auto application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        client = QvNetworking::instance();
    }

    void TearDown() override
    {
        client.reset();
        delegate.reset();
        KitTest::TearDown();
        logCapture.detach();
        service.stop();
    }

    // Posts and waits, bounded, for the completion; records what the hook had done by then.
    std::shared_ptr<Delivery> post(const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
        double wallSeconds = kHangGuardSeconds)
    {
        auto delivery = std::make_shared<Delivery>();
        auto toastBefore = QvHud::toastHud();
        std::weak_ptr<AppDelegate> weakDelegate = delegate;
        auto task = client->POST(path, body, [delivery, toastBefore, weakDelegate](const std::optional<QvResponse>& response, NSErrorPtr error) {
            ++delivery->calls;
            delivery->completed = true;
            delivery->response = response;
            delivery->error = error;
            if (auto head = delivery->head())
                delivery->headMarkedAtCompletion = head->commonErrorHasHandled();
            auto toast = QvHud::toastHud();
            if (toast && toast != toastBefore && toast->isVisible())
                delivery->toastAtCompletion = toast->detailsLabelText().value_or("");
            delivery->alertsAtCompletion = UIAlertView::shownAlerts().size();
            if (auto owner = weakDelegate.lock(); owner && owner->getCurrentController())
                delivery->topControllerAtCompletion = owner->getCurrentController()->className();
        });
        EXPECT_NE(task, nullptr) << path;
        EXPECT_TRUE(RunLoop::main().waitUntil([&] { return delivery->completed; }, wallSeconds)) << path;
        return delivery;
    }

    // Signs "demo" in on the service and puts the token in the head, as the sign-in screen does.
    std::string signIn()
    {
        std::string token = service.openSession("demo");
        client->setToken(token);
        return token;
    }

    std::vector<std::string> logLines() { return logCapture.lines(); }

    MerchantService service;
    int port { 0 };
    std::unique_ptr<TestBundle> bundle;
    LogCapture logCapture { std::make_shared<QvLog>() };
    std::shared_ptr<MemoryLogSink> memory = logCapture.memory;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<QvNetworking> client;
};
