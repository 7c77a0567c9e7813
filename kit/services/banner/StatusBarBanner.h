#pragma once
// The banner over the status bar: one line of text in a named style, shown until dismissed or
// for a given time. One banner for the process; showing a new text replaces the one shown.
// The timed dismissal is a main-run-loop timer. Main thread only.
//
//   if (StatusBarBanner::isVisible()) ...
//   StatusBarBanner::showWithStatus("新订单", 3.0, StatusBarBannerStyleError);

#include <optional>
#include <string>

inline const std::string StatusBarBannerStyleDefault = "StatusBarBannerStyleDefault";
inline const std::string StatusBarBannerStyleError = "StatusBarBannerStyleError";
inline const std::string StatusBarBannerStyleWarning = "StatusBarBannerStyleWarning";
inline const std::string StatusBarBannerStyleSuccess = "StatusBarBannerStyleSuccess";
inline const std::string StatusBarBannerStyleMatrix = "StatusBarBannerStyleMatrix";
inline const std::string StatusBarBannerStyleDark = "StatusBarBannerStyleDark";

class StatusBarBanner {
public:
    // Shows the text (absent shows an empty banner) until dismissed.
    static void showWithStatus(const std::optional<std::string>& status, const std::string& styleName = StatusBarBannerStyleDefault);
    // Shows the text and dismisses it `timeInterval` seconds later.
    static void showWithStatus(const std::optional<std::string>& status, double timeInterval, const std::string& styleName);
    static void dismiss();
    static void dismissAfter(double delay);

    static bool isVisible();
    // What the banner shows while it is visible.
    static std::optional<std::string> status();
    static std::string styleName();

    StatusBarBanner() = delete;
};
