/*
 * Shared base of the order detail screens. It takes its order through setValueForKey, and reloads
 * the detail in viewWillAppear and on each "order" notification observed between viewDidAppear and
 * viewDidDisappear. A usable reply goes to the subclass's `fill`, and then the scroll view's
 * content size is recomputed from the content view. The static helpers are for subclasses: they
 * check operator rights, colour the status label, collapse or restore rows, and size multi-line
 * labels.
 */
#include "Order/QvOrderDetailViewController.h"

#include "AppDelegate.h"
#include "Models/QvModelSignin.h"
#include "Models/QvModelSigninOperation.h"
#include "Order/OrderListItemModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "Order/QvScreenRequest.h"
#include "QvKit/QvBaseController.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSOperationQueue.h"
#include "services/log/LogMacros.h"
#include "ui/ConstraintMaker.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIScrollView.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

// Where a collapsed view keeps the height it is shown with.
const char* const shownHeightKey = "QvOrderDetailShownHeight";

// Returns the first height constraint without a second item, that is a fixed constant height
// rather than one relative to another view. Returns null when the view has none.
std::shared_ptr<NSLayoutConstraint> heightConstraint(const UIView& view)
{
    for (auto& constraint : view.builtConstraints()) {
        if (constraint->firstAttribute() == NSLayoutAttributeHeight && !constraint->secondItem())
            return constraint;
    }
    return nullptr;
}

} // namespace

bool QvOrderDetailViewController::setValueForKey(const std::string& key, const std::any& value)
{
    if (key == "itemModel") {
        auto* item = std::any_cast<std::shared_ptr<OrderListItemModel>>(&value);
        // A value of any other type clears the model instead of being refused, and the key still
        // counts as handled.
        m_itemModel = item ? *item : nullptr;
        return true;
    }
    return UIViewController::setValueForKey(key, value);
}

void QvOrderDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void QvOrderDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Runs on every appearance, so returning from a pushed screen also shows fresh data.
    requestData();
}

void QvOrderDetailViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The block holds the screen until viewDidDisappear removes it; the notification's content
    // is not read: any order notification reloads the order on screen.
    auto screen = self<QvOrderDetailViewController>();
    auto observer = NSNotificationCenter::defaultCenter().addObserverForName("order", nullptr, NSOperationQueue::mainQueue(),
        [screen](const NSNotification&) { screen->requestData(); });
    QvBaseController::setPushContentObserver(*this, observer);
}

void QvOrderDetailViewController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    if (auto observer = QvBaseController::pushContentObserver(*this))
        NSNotificationCenter::defaultCenter().removeObserver(observer);
    // Cleared after removal so a later disappearance does not remove the same observer twice.
    QvBaseController::setPushContentObserver(*this, nullptr);
}

void QvOrderDetailViewController::requestData()
{
    auto order = m_itemModel ? m_itemModel->order() : nullptr;
    if (!order || !order->orderId()) {
        // The service cannot tell which order is meant: nothing is asked, the operator is told.
        logVerbose("order detail screen {} without an order id", className());
        QvBaseController::toast(*this, "订单信息有误");
        return;
    }
    auto screen = self<QvOrderDetailViewController>();
    // The id is sent as JSON under "orderId". A reply arrives on the screen kept alive by the
    // captured pointer.
    QvScreenRequest(screen, kDetailPath, { { "orderId", order->orderId()->toJSON() } }, {
        .success = [screen](const QvResponse& response) {
            auto detail = std::dynamic_pointer_cast<QvOrderDetail>(response.result);
            // A result of another model type leaves the screen exactly as it was.
            if (!detail) {
                logVerbose("order detail reply of another model");
                return;
            }
            screen->fill(*detail);
            // This must follow fill: fill may show or collapse rows, and the content size is read
            // from the resulting layout.
            screen->updateContentSize();
        },
    });
}

bool QvOrderDetailViewController::operatorHolds(const std::string& code)
{
    auto delegate = AppDelegate::sharedDelegate();
    auto signin = delegate ? delegate->modelSignin() : nullptr;
    if (!signin || !signin->operationList())
        return false;
    // Null entries in the operation list are skipped; the first code match answers true.
    for (auto& operation : *signin->operationList()) {
        if (operation && operation->code() == code)
            return true;
    }
    return false;
}

void QvOrderDetailViewController::fillStatus(UILabel& label, const QvOrderDetail& detail)
{
    auto order = detail.order();
    // A detail without an order is shown with status 0.
    const std::int32_t status = order ? QvCodeValue(order->orderStatus()) : 0;
    label.setText(QvOrderStatus::statusString(status));
    label.setTextColor(QvOrderStatus::statusColor(status));
}

void QvOrderDetailViewController::setCollapsed(UIView& view, bool collapsed)
{
    auto height = heightConstraint(view);
    if (collapsed) {
        // The shown height is saved only on the first collapse. A second collapse therefore does
        // not record 0: a 44-point row collapsed twice still comes back at 44. Without a height
        // constraint, the frame's height is saved.
        if (!view.associatedValue(shownHeightKey).has_value())
            view.setAssociatedValue(shownHeightKey, height ? height->constant() : view.frame().size.height);
        view.updateConstraints([](ConstraintMaker& make) { make.height().equalTo(0); });
        view.setHidden(true);
        return;
    }
    // Showing a view that was never collapsed only unhides it; its constraints stay untouched.
    if (view.associatedValue(shownHeightKey).has_value()) {
        const CGFloat shown = view.associated<CGFloat>(shownHeightKey);
        view.updateConstraints([shown](ConstraintMaker& make) { make.height().equalTo(shown); });
    }
    view.setHidden(false);
}

void QvOrderDetailViewController::fitHeight(UILabel& label)
{
    // Measured at the label's current width with unbounded height, so the width must already be
    // laid out.
    const CGFloat needed = label.sizeThatFits(CGSize { label.frame().size.width, std::numeric_limits<CGFloat>::max() }).height;
    label.updateConstraints([needed](ConstraintMaker& make) { make.height().equalTo(needed); });
}

void QvOrderDetailViewController::updateContentSize()
{
    // Layout is forced first so the content view's frame reflects what fill just changed.
    view()->layoutIfNeeded();
    auto scroll = detailScroll();
    auto content = detailContent();
    if (!scroll || !content)
        return;
    // The width follows the scroll view itself, so only vertical scrolling is enabled.
    scroll->setContentSize(CGSize { scroll->frame().size.width, content->frame().size.height });
}
