/*
 * Drives the delegate's network error hook directly with hand-built responses, without sending
 * anything, and checks three outcomes per case: what the hook returns, whether it marks the parsed
 * head as handled, and which reaction appears (a toast, an alert, or the no-service page as root).
 * responseWith maps a JSON reply through QvModelPkgBase's model class, so the hook sees a result
 * shaped like the client's. headOf recovers the head from that result. After each table case,
 * alerts are cleared and the sign-in stack is shown again, so one case's reaction cannot leak into
 * the next case's checks.
 */
#include "NetworkFixture.h"
#include "HangGuard.h"

#include "Login/QvNoServiceViewController.h"
#include "Models/QvModelPkgBase.h"
#include "services/http/NSURLError.h"
#include "services/model/MappedModelClass.h"

#include <vector>

namespace {

// Builds a 200 response whose result is the reply mapped by QvModelPkgBase, the class the client's
// path table names for these paths, so head parsing matches what real traffic produces.
QvResponse responseWith(const nlohmann::json& reply)
{
    QvResponse response;
    response.statusCode = 200;
    response.rawResult = reply;
    response.result = QvModelPkgBase::modelClass().modelFromJSON(reply);
    return response;
}

// Returns null both when the result is not a QvModelPkgBase and when the package has no head; the
// table's "no head" case relies on the second.
std::shared_ptr<QvModelBaseHead> headOf(const QvResponse& response)
{
    auto package = std::dynamic_pointer_cast<QvModelPkgBase>(response.result);
    return package ? package->head() : nullptr;
}

// The hook's decision alone, without the wire: its result, the mark, and which reaction shows.
class AppDelegateErrorHookTest : public NetworkFixture {
protected:
    // Class name of the current controller, or empty when there is none. The fixture starts on the
    // sign-in stack, so QvLoginViewController is the expected top whenever no no-service page was
    // opened.
    std::string top() const { return delegate->getCurrentController() ? delegate->getCurrentController()->className() : ""; }
};

TEST_F(AppDelegateErrorHookTest, StatusDecidesResultMarkAndReaction)
{
    enum class Shows { Nothing, Toast, Alert, NoService };
    struct Case {
        const char* name;
        nlohmann::json head; // null: no head at all
        bool reported;
        bool marked;
        Shows shows;
    };
    // In this table only 301 and 304 with a numeric status toast the exception, and only 302
    // raises an alert. Every other case opens the no-service page with the exception as its
    // address, including a text status and a missing status. A floating 301.0 still toasts while
    // 301.5 does not, so the status is judged by its value. With no head at all the hook still
    // reports, but there is nothing to mark and the page gets no address.
    const std::vector<Case> cases = {
        { "200", { { "status", 200 } }, false, false, Shows::Nothing },
        { "301", { { "status", 301 }, { "exception", "提货码错误" } }, true, true, Shows::Toast },
        { "302", { { "status", 302 }, { "exception", "x" } }, true, true, Shows::Alert },
        { "304", { { "status", 304 }, { "exception", "提货码错误" } }, true, true, Shows::Toast },
        { "305", { { "status", 305 }, { "exception", "http://127.0.0.1:9/" } }, true, true, Shows::NoService },
        { "other status", { { "status", 404 }, { "exception", "http://127.0.0.1:9/" } }, true, true, Shows::NoService },
        { "status as a fraction", { { "status", 301.5 }, { "exception", "http://127.0.0.1:9/" } }, true, true, Shows::NoService },
        { "status as a floating 301", { { "status", 301.0 }, { "exception", "提货码错误" } }, true, true, Shows::Toast },
        { "status as text", { { "status", "200" }, { "exception", "http://127.0.0.1:9/" } }, true, true, Shows::NoService },
        { "head without status", { { "exception", "http://127.0.0.1:9/" } }, true, true, Shows::NoService },
        { "no head", nullptr, true, false, Shows::NoService },
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body is always an empty object and only the head varies; a null case head leaves the
        // key out entirely rather than setting it to null.
        nlohmann::json reply = { { "body", nlohmann::json::object() } };
        if (!c.head.is_null())
            reply["head"] = c.head;
        auto response = responseWith(reply);
        // Kept so that a toast counts only if a new one appeared during this case; an earlier
        // toast may still be the current one.
        auto toastBefore = QvHud::toastHud();

        // No error is passed, so the head alone decides the result.
        EXPECT_EQ(delegate->handleNetWorkingError(response, nullptr), c.reported);

        auto head = headOf(response);
        EXPECT_EQ(bool(head), !c.head.is_null());
        if (head) {
            EXPECT_EQ(head->commonErrorHasHandled(), c.marked);
        }
        bool toastShown = QvHud::toastHud() && QvHud::toastHud() != toastBefore;
        EXPECT_EQ(toastShown, c.shows == Shows::Toast);
        if (toastShown) {
            EXPECT_EQ(QvHud::toastHud()->detailsLabelText(), "提货码错误");
        }
        EXPECT_EQ(UIAlertView::shownAlerts().size(), c.shows == Shows::Alert ? 1u : 0u);
        // When no no-service page is expected, the sign-in stack must still be on top, which shows
        // the hook did not replace the root.
        EXPECT_EQ(top(), c.shows == Shows::NoService ? "QvNoServiceViewController" : "QvLoginViewController");
        if (c.shows == Shows::NoService) {
            auto page = std::dynamic_pointer_cast<QvNoServiceViewController>(delegate->getCurrentController());
            ASSERT_TRUE(page);
            // The page's address is the head's exception text, and there is no address when there
            // was no head.
            EXPECT_EQ(page->url(), c.head.is_null() ? std::nullopt : std::optional<std::string>("http://127.0.0.1:9/"));
        }

        // Returns to the fixture's starting state; without this, a later case's top() check would
        // still see an earlier case's no-service page or alert.
        UIAlertView::dismissAllAlerts();
        delegate->showLoginController(true);
    }
}

// With a transport error the hook reports the error itself. It shows the connection toast, raises
// no alert for the 302 head and leaves the head unmarked. A missing response that comes with an
// error is reported as well.
TEST_F(AppDelegateErrorHookTest, ErrorIsReportedFirstAndNeverMarks)
{
    auto response = responseWith({ { "head", { { "status", 302 } } } });
    auto error = makeURLError(NSURLErrorDomain, NSURLErrorCannotConnectToHost, "Could not connect to the server.");
    // Cleared so the log checks below see only this test's lines.
    memory->clear();

    EXPECT_TRUE(delegate->handleNetWorkingError(response, error));
    EXPECT_FALSE(headOf(response)->commonErrorHasHandled());
    ASSERT_TRUE(QvHud::toastHud());
    EXPECT_EQ(QvHud::toastHud()->detailsLabelText(), "未能连接到服务器");
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    EXPECT_TRUE(delegate->handleNetWorkingError(std::nullopt, error));

    // Flushes pending log output, bounded by the hang guard, before the memory sink is searched.
    Log::flushLog(kHangGuardSeconds);
    // Code -1004 is the cannot-connect error passed in. The 302 status line must be absent, so
    // only the error path was logged.
    EXPECT_TRUE(memory->containsText("net response error:\nError Domain=NSURLErrorDomain Code=-1004"));
    EXPECT_FALSE(memory->containsText("net response error(302)!"));
}

// A 302 raises a one-button alert. Tapping the button and running pending main-loop work replaces
// the main navigation with a new one whose top is the sign-in screen.
TEST_F(AppDelegateErrorHookTest, TimeoutAlertButtonLeadsToANewSignInStack)
{
    auto response = responseWith({ { "head", { { "status", 302 } } } });
    auto before = delegate->getMainNavigation();
    delegate->handleNetWorkingError(response, nullptr);
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    auto alert = UIAlertView::shownAlerts().front();
    EXPECT_EQ(alert->numberOfButtons(), 1);
    alert->tapButtonAtIndex(0);
    // Lets the work scheduled by the tap run before the navigation is compared.
    RunLoop::main().runPending();

    EXPECT_NE(delegate->getMainNavigation(), before);
    EXPECT_EQ(top(), "QvLoginViewController");
}

// sharedDelegate follows the shared application's delegate, so clearing that delegate makes it
// return null.
TEST_F(AppDelegateErrorHookTest, SharedDelegateIsNullWithoutAnAppDelegate)
{
    EXPECT_EQ(AppDelegate::sharedDelegate(), delegate);
    UIApplication::sharedApplication()->setDelegate(nullptr);
    EXPECT_EQ(AppDelegate::sharedDelegate(), nullptr);
}

}
