#pragma once
// An alert that reports the tapped button's index to a callback: the alert becomes its own
// delegate and keeps the callback with it. The cancel button, when there is one, has index 0.
//
//   UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [](long index) { ... });

#include <functional>
#include <memory>

class UIAlertView;

class UIAlertViewBlock {
public:
    using CompleteBlock = std::function<void(long buttonIndex)>;

    // With a callback: drops every value kept with the alert, keeps the callback and makes the
    // alert its own delegate. Shows the alert in any case; without a callback it keeps whatever
    // delegate it had.
    static void showAlertViewWithCompleteBlock(const std::shared_ptr<UIAlertView>& alert, CompleteBlock block);
    // The alert's own delegate operation: runs the kept callback, which stays kept.
    static void alertView(const std::shared_ptr<UIAlertView>& alert, long buttonIndex);
    // Makes alerts that are their own delegate answer through alertView (at start-up).
    static void install();
};
