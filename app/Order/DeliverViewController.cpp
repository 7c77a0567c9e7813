/*
 * Drives the ship-order screen. The storyboard hands in the order item and the chosen express
 * company through setValueForKey. The switch selects express or not and slides the form, and a
 * scan fills the waybill field. sendProduct checks the fields and posts the shipment through
 * QvScreenRequest. Without express, the company sent is id 300 named "其他"; with express, that same
 * name skips the waybill check.
 */
#include "Order/DeliverViewController.h"

#include "Networking/QvInterfacePaths.h"
#include "Order/OrderListItemModel.h"
#include "Order/QvDeliverCompanyItem.h"
#include "Order/QvScreenRequest.h"
#include "QvKit/QvBaseController.h"
#include "QvKit/QvZbarService.h"

#include "foundation/NSLog.h"
#include "services/log/LogMacros.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UISwitch.h"
#include "ui/UITapGestureRecognizer.h"
#include "ui/UITextField.h"
#include "ui/UITextView.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kDeliverPath = QvInterfacePath::kDeliver;
// The company a shipment without express goes with.
constexpr long long kNonExpressId = 300;
constexpr const char* kNonExpressName = "其他";

std::shared_ptr<QvDeliverCompanyItem> nonExpressCompany()
{
    auto company = std::make_shared<QvDeliverCompanyItem>();
    // Setting the id lets non-express shipments pass the expressId check in sendProduct.
    company->setExpressId(NSNumber(kNonExpressId));
    company->setName(std::string(kNonExpressName));
    return company;
}

// A field that is not there reads as empty.
template<typename View>
std::string textOf(const std::shared_ptr<View>& view)
{
    return view ? view->text() : std::string {};
}

} // namespace

bool DeliverViewController::setValueForKey(const std::string& key, const std::any& value)
{
    if (key == "itemModel") {
        // A pointer any_cast gives null for a value of another type, so a wrongly typed value
        // clears the field instead of throwing; the key still counts as handled.
        auto* item = std::any_cast<std::shared_ptr<OrderListItemModel>>(&value);
        m_itemModel = item ? *item : nullptr;
        return true;
    }
    if (key == "expressCompany") {
        auto* company = std::any_cast<std::shared_ptr<QvDeliverCompanyItem>>(&value);
        m_expressCompany = company ? *company : nullptr;
        return true;
    }
    return UIViewController::setValueForKey(key, value);
}

void DeliverViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto control = deliverSwitch()) {
        // The switch starts on without animation, and m_isExpress below is set to match, so the
        // flag and the form agree before the first toggle.
        control->setOn(true, false);
        control->addTarget(self<NSObject>(), action(*this, &DeliverViewController::switchAction), UIControlEventValueChanged);
    }
    auto tap = UITapGestureRecognizer::make(action(*this, &DeliverViewController::tapClick), self<NSObject>());
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    // A tap anywhere on the view ends editing in all three input fields.
    view()->addGestureRecognizer(tap);
    view()->setUserInteractionEnabled(true);
    m_isExpress = true;
}

void DeliverViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // An absent or empty company name leaves the field's current text untouched.
    if (m_expressCompany && m_expressCompany->name() && !m_expressCompany->name()->empty()) {
        if (auto field = deliverCompany())
            field->setText(*m_expressCompany->name());
    }
}

void DeliverViewController::prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any&)
{
    if (auto destination = segue->destinationViewController())
        destination->setValueForKey("firstViewController", self<NSObject>());
}

void DeliverViewController::tapClick(const std::shared_ptr<UIGestureRecognizer>&)
{
    if (auto field = deliverCompany())
        field->endEditing(true);
    if (auto field = deleverCode())
        field->endEditing(true);
    if (auto text = salerMessage())
        text->endEditing(true);
}

void DeliverViewController::switchAction(const std::shared_ptr<UIControl>& sender)
{
    auto control = std::dynamic_pointer_cast<UISwitch>(sender);
    // A sender that is not a UISwitch counts as off.
    m_isExpress = control && control->isOn();
    const bool on = m_isExpress;
    std::weak_ptr<DeliverViewController> weakScreen = weakSelf<DeliverViewController>();
    // The block holds only a weak pointer and a copy of the flag, so a screen closed during the
    // animation is not kept alive; on gives offset 0, off gives kNonExpressOffset.
    UIView::animateWithDuration(kSwitchAnimationDuration, [weakScreen, on] {
        auto screen = weakScreen.lock();
        if (!screen)
            return;
        if (auto position = screen->originePosision())
            position->setConstant(on ? 0 : kNonExpressOffset);
        screen->view()->layoutIfNeeded();
    });
}

void DeliverViewController::zbarClick(const std::shared_ptr<UIControl>&)
{
    // A new service for every scan; the callback must not keep the screen that keeps the service.
    m_zbar = QvZbarService::initZbarService(self<UIViewController>());
    std::weak_ptr<DeliverViewController> weakScreen = weakSelf<DeliverViewController>();
    m_zbar->setCallBack([weakScreen](const std::optional<std::string>& text) {
        auto screen = weakScreen.lock();
        auto field = screen ? screen->deleverCode() : nullptr;
        if (field)
            field->setText(text.value_or(std::string {}));
    });
    m_zbar->startScan();
}

void DeliverViewController::sendProduct(const std::shared_ptr<UIControl>&)
{
    NSLog("%@", m_expressCompany && m_expressCompany->name() ? *m_expressCompany->name() : std::string("(null)"));

    if (m_isExpress) {
        if (textOf(deliverCompany()).empty()) {
            QvBaseController::toast(*this, "请选择快递公司");
            return;
        }
        // "其他" needs no waybill number.
        const bool nonExpress = m_expressCompany && m_expressCompany->name() == kNonExpressName;
        if (!nonExpress) {
            if (textOf(deleverCode()).empty()) {
                QvBaseController::toast(*this, "请输入订单号码");
                return;
            }
            // A waybill can be typed with no company object chosen; the post stops here instead of
            // at the id check.
            if (!m_expressCompany) {
                QvBaseController::toast(*this, "请选择快递公司");
                return;
            }
        }
    } else {
        // Any chosen company is replaced, so id 300 and "其他" go out, together with whatever the
        // waybill field holds.
        m_expressCompany = nonExpressCompany();
    }

    // Neither id may go out absent: the service could not tell which order or company was meant.
    auto order = m_itemModel ? m_itemModel->order() : nullptr;
    if (!order || !order->orderId()) {
        logVerbose("ship screen without an order id");
        QvBaseController::toast(*this, "订单信息有误，无法发货");
        return;
    }
    // m_expressCompany is non-null here: the express branch either matched its name or checked it
    // above, and the other branch has just set it.
    if (!m_expressCompany->expressId()) {
        logVerbose("ship screen keeps a company without expressId");
        QvBaseController::toast(*this, "请重新选择快递公司");
        return;
    }

    // Example: order 12 sent without express posts expressId 300, expressName "其他", and the
    // message and waybill fields' text, empty if the views are absent.
    nlohmann::json body = {
        { "orderId", order->orderId()->toJSON() },
        { "merchantMessage", textOf(salerMessage()) },
        { "expressId", m_expressCompany->expressId()->toJSON() },
        { "expressName", m_expressCompany->name().value_or(std::string {}) },
        { "expressOrderNo", textOf(deleverCode()) },
    };

    // The success block holds a strong pointer to the screen, so it can still toast after the
    // operator leaves.
    auto screen = self<DeliverViewController>();
    QvScreenRequest(screen, kDeliverPath, body, {
        .success = [screen](const QvResponse&) {
            QvBaseController::toast(*screen, "发货成功");
            // A screen the operator has already left is on no stack: nothing to pop.
            if (auto navigation = screen->navigationController())
                navigation->popViewControllerAnimated(true);
        },
    });
}
