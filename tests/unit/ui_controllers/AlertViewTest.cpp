/*
 * Checks an alert's button order, how long a shown alert stays alive, and how a tap reaches its
 * delegate or the class-wide clicked-button extension. Alerts are built with initWithTitle from an
 * optional cancel title and other titles. Shown alerts stay in shownAlerts until a tap dismisses
 * them.
 */
#include "ControllerTesting.h"

#include "ui/UIAlertView.h"

namespace {

using AlertViewTest = ControllerTest;

// stillShownWhenTold starts true, so a false value proves the alert was hidden before the delegate
// heard of the tap.
struct TapRecorder : UIAlertViewDelegate {
    void alertView(const std::shared_ptr<UIAlertView>& alert, long index) override
    {
        taps.push_back(index);
        stillShownWhenTold = alert->isVisible();
    }
    std::vector<long> taps;
    bool stillShownWhenTold { true };
};

TEST_F(AlertViewTest, TheCancelButtonComesFirstWhenThereIsOne)
{
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        long cancelIndex;
        long firstOtherIndex;
    };
    const Case cases[] = {
        { "cancel and one other", "取消", { "确定" }, { "取消", "确定" }, 0, 1 },
        { "no cancel", std::nullopt, { "确定" }, { "确定" }, -1, 0 },
        { "cancel only", "取消", {}, { "取消" }, 0, -1 },
    };
    // The cancel title, when given, is index 0 and the others follow. A missing cancel button or a
    // missing other button reports -1.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", nullptr, c.cancel, c.others);
        ASSERT_EQ(alert->numberOfButtons(), static_cast<long>(c.titles.size()));
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(alert->buttonTitleAtIndex(static_cast<long>(i)), c.titles[i]);
        // Indices past either end give no title rather than failing.
        EXPECT_EQ(alert->buttonTitleAtIndex(alert->numberOfButtons()), std::nullopt);
        EXPECT_EQ(alert->buttonTitleAtIndex(-1), std::nullopt);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOtherIndex);
    }
}

TEST_F(AlertViewTest, AShownAlertLivesUntilATapDismissesItAndThenTellsTheDelegate)
{
    auto recorder = std::make_shared<TapRecorder>();
    std::weak_ptr<UIAlertView> weakAlert;
    {
        // The alert is built and shown inside this scope, so afterwards only the shown list can
        // keep it alive.
        auto alert = UIAlertView::initWithTitle("提示", "有新的版本，是否要更新到最新版本？", recorder, "取消", { "确定" });
        alert->show();
        weakAlert = alert;
    }
    auto alerts = UIAlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), weakAlert.lock());
    // The test's copy is dropped, so the lifetime check at the end sees only the alert's own
    // holders.
    alerts.clear();

    auto alert = weakAlert.lock();
    EXPECT_FALSE(alert->tapButtonAtIndex(2)) << "there is no third button";
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(recorder->taps.empty());

    // Index 1 is the first other button, because the cancel button takes 0.
    EXPECT_TRUE(alert->tapButtonAtIndex(1));
    EXPECT_EQ(recorder->taps, (std::vector<long> { 1 }));
    EXPECT_FALSE(recorder->stillShownWhenTold);
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    // Once dismissed, taps are refused and the delegate hears nothing more.
    EXPECT_FALSE(alert->tapButtonAtIndex(0)) << "a dismissed alert takes no more taps";

    alert.reset();
    // After the tap, nothing but this local held the alert.
    EXPECT_TRUE(weakAlert.expired());
}

TEST_F(AlertViewTest, TheDelegateIsHeldWeakly)
{
    auto recorder = std::make_shared<TapRecorder>();
    auto alert = UIAlertView::initWithTitle("提示", std::nullopt, recorder, std::nullopt, { "确定" });
    alert->show();
    // Dropping the only strong reference to the recorder clears the alert's delegate.
    recorder.reset();
    EXPECT_EQ(alert->delegate(), nullptr);
    // A tap still succeeds and dismisses the alert without a delegate.
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertViewTest, AnAlertThatIsItsOwnDelegateRunsTheExtension)
{
    std::vector<std::pair<UIAlertView*, long>> calls;
    // The extension is a class-wide setting and captures calls by reference, so it is cleared
    // before this test ends.
    UIAlertView::setClickedButtonExtension([&](const std::shared_ptr<UIAlertView>& alert, long index) { calls.emplace_back(alert.get(), index); });
    auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", nullptr, std::nullopt, { "确定" });
    alert->setDelegate(alert);
    alert->show();
    alert->tapButtonAtIndex(0);
    UIAlertView::setClickedButtonExtension(nullptr);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, alert.get());
    EXPECT_EQ(calls[0].second, 0);
}

} // namespace
