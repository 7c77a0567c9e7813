#pragma once
// What every screen gets from the view-controller extension: the toast and the loading
// indicator on the host view (the last subview of the application window, whichever screen
// asks), and a slot for the token of its "order" notification observer.
//
//   QvBaseController::loadingShow(*this);
//   QvBaseController::setPushContentObserver(*this, NSNotificationCenter::defaultCenter().addObserverForName(...));

#include <memory>
#include <optional>
#include <string>

class NSObject;
class UIView;
class UIViewController;

class QvBaseController {
public:
    static void toast(UIViewController& controller, const std::optional<std::string>& text);
    // The loading indicator with "加载中".
    static void loadingShow(UIViewController& controller);
    static void loadingHide(UIViewController& controller);

    // Absent until set; setting nullptr clears it. The old observer is not removed from the
    // notification centre: the screen does that itself.
    static std::shared_ptr<NSObject> pushContentObserver(const UIViewController& controller);
    static void setPushContentObserver(UIViewController& controller, std::shared_ptr<NSObject> observer);

    // The last subview of the application delegate's window, or nullptr when there is none.
    static std::shared_ptr<UIView> hostView();
};
