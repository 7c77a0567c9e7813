#pragma once
// The banner over the status bar: one line of text in a named style, shown until dismissed or
// for a given time. One banner for the process; showing a new text replaces the one shown.
// The timed dismissal is a main-run-loop timer. Main thread only.
//
//   if (JDStatusBarNotification::isVisible()) ...
//   JDStatusBarNotification::showWithStatus("新订单", 3.0, JDStatusBarStyleError);

#include <optional>
#include <string>

inline const std::string JDStatusBarStyleDefault = "JDStatusBarStyleDefault";
inline const std::string JDStatusBarStyleError = "JDStatusBarStyleError";
inline const std::string JDStatusBarStyleWarning = "JDStatusBarStyleWarning";
inline const std::string JDStatusBarStyleSuccess = "JDStatusBarStyleSuccess";
inline const std::string JDStatusBarStyleMatrix = "JDStatusBarStyleMatrix";
inline const std::string JDStatusBarStyleDark = "JDStatusBarStyleDark";

class JDStatusBarNotification {
public:
    // Shows the text (absent shows an empty banner) until dismissed.
    static void showWithStatus(const std::optional<std::string>& status, const std::string& styleName = JDStatusBarStyleDefault);
    // Shows the text and dismisses it `timeInterval` seconds later.
    static void showWithStatus(const std::optional<std::string>& status, double timeInterval, const std::string& styleName);
    static void dismiss();
    static void dismissAfter(double delay);

    static bool isVisible();
    // What the banner shows while it is visible.
    static std::optional<std::string> status();
    static std::string styleName();

    JDStatusBarNotification() = delete;
};
