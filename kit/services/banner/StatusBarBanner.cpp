/*
 * Keeps the single banner's state in one function-local struct that showing, dismissing and the
 * delayed dismissal all change. Each of these first cancels any pending dismissal timer, so an
 * earlier timer cannot hide a newer text.
 */
#include "services/banner/StatusBarBanner.h"

#include "foundation/RunLoop.h"

namespace {

struct Banner {
    bool visible { false };
    std::optional<std::string> status;
    std::string styleName { StatusBarBannerStyleDefault };
    std::optional<RunLoop::TimerId> dismissTimer;
};

Banner& banner()
{
    static Banner shown;
    return shown;
}

void cancelDismissTimer()
{
    auto& b = banner();
    if (b.dismissTimer)
        RunLoop::main().cancel(*b.dismissTimer);
    b.dismissTimer.reset();
}

}

void StatusBarBanner::showWithStatus(const std::optional<std::string>& status, const std::string& styleName)
{
    // A new text restarts the banner: a dismissal asked for the previous one no longer applies.
    cancelDismissTimer();
    auto& b = banner();
    b.visible = true;
    // An absent status is stored as an empty text, so while visible status() gives "" rather than
    // nothing.
    b.status = status.value_or("");
    b.styleName = styleName;
}

void StatusBarBanner::showWithStatus(const std::optional<std::string>& status, double timeInterval, const std::string& styleName)
{
    showWithStatus(status, styleName);
    dismissAfter(timeInterval);
}

void StatusBarBanner::dismiss()
{
    cancelDismissTimer();
    auto& b = banner();
    b.visible = false;
    b.status.reset();
}

void StatusBarBanner::dismissAfter(double delay)
{
    cancelDismissTimer();
    banner().dismissTimer = RunLoop::main().after(delay, [] {
        // The timer has fired, so its id is cleared first and dismiss() does not cancel it again.
        banner().dismissTimer.reset();
        dismiss();
    });
}

bool StatusBarBanner::isVisible()
{
    return banner().visible;
}

std::optional<std::string> StatusBarBanner::status()
{
    return banner().visible ? banner().status : std::nullopt;
}

std::string StatusBarBanner::styleName()
{
    return banner().styleName;
}
