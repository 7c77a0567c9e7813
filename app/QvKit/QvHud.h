#pragma once
// The process's one toast and one loading indicator, each in a slot of its own. A new toast hides
// the previous one at once; showing the indicator first takes away the one in place. The two
// slots never touch each other. Main thread only.

#include <memory>
#include <optional>
#include <string>

class Hud;
class UIView;

class QvHud {
public:
    // A text toast on the host that lets taps through and hides itself after 3 seconds.
    static void toastMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view);
    // The blocking loading indicator with the text as its label; it stays until hideHudMessage.
    static void showHudMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view);
    // Takes the loading indicator off its host at once; nothing when there is none.
    static void hideHudMessage();
    // Takes both off their hosts at once and empties both slots (between tests).
    static void hideAll();

    // The slots' contents: the toast shown last (it may have hidden itself since) and the
    // loading indicator in place.
    static std::shared_ptr<Hud> toastHud();
    static std::shared_ptr<Hud> loadingHud();

    static constexpr double kToastDuration = 3.0;
};
