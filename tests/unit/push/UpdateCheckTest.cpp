/*
 * Tests the update check that AppDelegate::checkUpdateAndService posts to a MerchantService on
 * loopback. The reply's version info decides whether an alert appears, its message and buttons,
 * and whether a tap opens an itms-services link and ends the process. SetUp starts the service,
 * points a TestBundle at its base URL, and installs a fresh UIApplication and AppDelegate. It also
 * swaps the exit handler so exit statuses are collected. Each test sets the reply with replyWith,
 * then calls check, which waits for the client's log line before anything is inspected.
 */
#include "AppDelegate.h"
#include "HangGuard.h"
#include "LoggedKitTest.h"
#include "MerchantService.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvHud.h"
#include "TestBundle.h"

#include "foundation/RunLoop.h"
#include "services/log/Log.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kCheckUpdatePath = "merchant-service/interface/version/checkUpdate.do";

// The update check against the stand-in service on loopback: the reply each case needs, the
// alert it brings, and what tapping a button does. The process's end is recorded, not done.
class UpdateCheckTest : public LoggedKitTest {
protected:
    void SetUp() override
    {
        LoggedKitTest::SetUp();
        // Starting on port 0 lets the service pick one; the returned port must be above zero, and
        // loadError explains a failure.
        ASSERT_GT(service.start(0), 0) << service.loadError();
        bundle = std::make_unique<TestBundle>(service.baseUrl());
        application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        // Exit calls only append their status here, so a tap that ends the application leaves the
        // test process running.
        UIApplication::setExitHandler([this](int status) { exitStatuses.push_back(status); });
    }

    void TearDown() override
    {
        delegate.reset();
        LoggedKitTest::TearDown();
        service.stop();
    }

    // Posts the check and waits, bounded, until its completion has run: the client logs the
    // reply just before it calls the completion, on the main thread.
    void check()
    {
        // Clearing the captured log first keeps a marker from an earlier check from ending this
        // wait at once.
        memory->clear();
        delegate->checkUpdateAndService();
        ASSERT_TRUE(RunLoop::main().waitUntil([&] {
            // Flushing on each poll moves the client's log line into the captured log so the wait
            // can see it.
            Log::flushLog(kHangGuardSeconds);
            return memory->containsText("net cache response====>");
        }, kHangGuardSeconds)) << "the reply did not arrive";
    }

    void replyWith(const nlohmann::json& body, int status = 200, const std::string& exception = "")
    {
        // The fault replaces the service's normal reply with an envelope that carries this status,
        // exception text and body.
        service.setFault(kCheckUpdatePath, MerchantService::Fault::replyWith(MerchantService::envelope("checkUpdate", status, exception, body)));
    }

    std::shared_ptr<UIAlertView> alert() const
    {
        // The last shown alert is the newest one.
        auto alerts = UIAlertView::shownAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    std::vector<std::string> buttons() const
    {
        std::vector<std::string> titles;
        // A button without a title is listed as "".
        for (long i = 0; alert() && i < alert()->numberOfButtons(); ++i)
            titles.push_back(alert()->buttonTitleAtIndex(i).value_or(""));
        return titles;
    }

    MerchantService service;
    std::unique_ptr<TestBundle> bundle;
    std::shared_ptr<UIApplication> application;
    std::shared_ptr<AppDelegate> delegate;
    std::vector<int> exitStatuses;
};

TEST_F(UpdateCheckTest, ItSendsTheOSCodeAsANumberAndAnUpToDateVersionShowsNothing)
{
    check();
    auto request = service.lastRequest(kCheckUpdatePath);
    ASSERT_TRUE(request);
    // The body is exactly {"os": 2}, and os must be a JSON integer, not the string "2".
    EXPECT_EQ((*request)["body"], (nlohmann::json { { "os", 2 } }));
    EXPECT_TRUE((*request)["body"]["os"].is_number_integer());
    // The fixture's newest version (1.0.0) is not newer than this build's (1.0.0.3).
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    EXPECT_FALSE(QvHud::toastHud());
}

TEST_F(UpdateCheckTest, ANewerVersionBringsTheAlertAndItsButtonsDecide)
{
    struct Case {
        const char* name;
        nlohmann::json body;
        std::string message;
        std::vector<std::string> buttons;
        const char* tap;
        std::optional<std::string> opened; // the link, when one is opened (and the process ends)
    };
    // A null argument leaves that key out of versionInfo, so cases can drop the notes or the
    // address; size is always present.
    auto body = [](bool force, nlohmann::json versionNo, nlohmann::json notes, nlohmann::json url) {
        nlohmann::json info = { { "size", "12.6M" } };
        if (!versionNo.is_null())
            info["versionNo"] = versionNo;
        if (!notes.is_null())
            info["appVersionDescription"] = notes;
        if (!url.is_null())
            info["downloadUrl"] = url;
        return nlohmann::json { { "isForce", force }, { "hasNewVersion", true }, { "versionInfo", info } };
    };
    const std::string link = "itms-services:///?action=download-manifest;url=";
    // With versionNo "2.1" and notes, the message is "发现新版本V2.1，是否下载更新？", a newline and the notes.
    // Empty notes keep the newline, and absent notes drop it. An empty versionNo or no versionInfo
    // gives the fixed message without notes. A forced update offers only "确定".
    const std::vector<Case> cases = {
        { "cancel", body(false, "2.1", "修复已知问题", "http://h/m.plist"), "发现新版本V2.1，是否下载更新？\n修复已知问题",
            { "取消", "确定" }, "取消", std::nullopt },
        { "accept", body(false, "2.1", "修复已知问题", "http://h/m.plist"), "发现新版本V2.1，是否下载更新？\n修复已知问题",
            { "取消", "确定" }, "确定", link + "http://h/m.plist" },
        { "forced, empty notes", body(true, "2.1", "", "http://h/m.plist"), "发现新版本V2.1，是否下载更新？\n", { "确定" }, "确定",
            link + "http://h/m.plist" },
        { "forced without an address", body(true, "2.1", nullptr, ""), "发现新版本V2.1，是否下载更新？", { "确定" }, "确定",
            std::nullopt },
        { "no version name hides the notes", body(false, "", "说明", "http://h/m.plist"), "有新的版本，是否要更新到最新版本？",
            { "取消", "确定" }, "确定", link + "http://h/m.plist" },
        { "no version info", { { "hasNewVersion", true } }, "有新的版本，是否要更新到最新版本？", { "取消", "确定" }, "确定",
            std::nullopt },
        { "an address inserted unescaped", body(true, "3", nullptr, "http://h/a b.plist?x=1&y"), "发现新版本V3，是否下载更新？",
            { "确定" }, "确定", link + "http://h/a b.plist?x=1&y" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIAlertView::dismissAllAlerts();
        exitStatuses.clear();
        const size_t openedBefore = application->openedURLs().size();
        replyWith(c.body);
        check();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title(), "提示");
        EXPECT_EQ(alert()->message(), c.message);
        EXPECT_EQ(buttons(), c.buttons);

        // The index tapped is the tap title's position among the expected buttons: "确定" in {"取消",
        // "确定"} is 1.
        ASSERT_TRUE(alert()->tapButtonAtIndex(static_cast<long>(std::find(c.buttons.begin(), c.buttons.end(), c.tap) - c.buttons.begin())));
        EXPECT_TRUE(UIAlertView::shownAlerts().empty());
        if (c.opened) {
            ASSERT_EQ(application->openedURLs().size(), openedBefore + 1);
            EXPECT_EQ(application->openedURLs().back(), *c.opened);
            // Opening the link is followed by exactly one exit, with status 0.
            EXPECT_EQ(exitStatuses, std::vector<int> { 0 });
        } else {
            EXPECT_EQ(application->openedURLs().size(), openedBefore);
            EXPECT_TRUE(exitStatuses.empty()) << "the application keeps running";
        }
    }
}

TEST_F(UpdateCheckTest, AReplyTheErrorHookReportsIsStillReadButATransportErrorShowsOnlyTheToast)
{
    // The envelope carries status 301 and the exception text; the toast shows that text, yet the
    // body is still read and brings the alert.
    replyWith({ { "isForce", false }, { "hasNewVersion", true }, { "versionInfo", { { "versionNo", "2.0" } } } }, 301, "请更新");
    check();
    ASSERT_TRUE(QvHud::toastHud());
    EXPECT_EQ(QvHud::toastHud()->detailsLabelText(), "请更新");
    ASSERT_TRUE(alert()) << "the head's mark is not consulted";
    EXPECT_EQ(alert()->message(), "发现新版本V2.0，是否下载更新？");

    UIAlertView::dismissAllAlerts();
    // Waiting past the toast's duration lets the first toast go, so the next toastHud found
    // belongs to the dropped request.
    RunLoop::main().advance(QvHud::kToastDuration + 1);
    // With the request dropped there is no reply: only the connection toast appears, with no alert
    // and no exit.
    service.setFault(kCheckUpdatePath, MerchantService::Fault::drop());
    check();
    ASSERT_TRUE(QvHud::toastHud());
    EXPECT_EQ(QvHud::toastHud()->detailsLabelText(), "未能连接到服务器");
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    EXPECT_TRUE(exitStatuses.empty());
}

} // namespace
