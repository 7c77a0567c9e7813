#pragma once
// The ship screen of an express order, opened from the express detail screen with the order as
// "itemModel". The operator ships by express (a company picked in the chooser, which hands it
// back as "expressCompany", and a waybill number typed or scanned) or without express, which
// sends the company "其他" (300); a seller's message may go with either. A successful send
// toasts "发货成功" and pops back to the detail screen, which reloads as it reappears.

#include "ui/UIViewController.h"

#include <memory>

class NSLayoutConstraint;
class OrderListItemModel;
class QvDeliverCompanyItem;
class QvZbarService;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UISwitch;
class UITextField;
class UITextView;

class DeliverViewController : public UIViewController {
public:
    std::string className() const override { return "DeliverViewController"; }

    // The order to ship; only its order's `orderId` is read.
    const std::shared_ptr<OrderListItemModel>& itemModel() const { return m_itemModel; }
    void setItemModel(std::shared_ptr<OrderListItemModel> itemModel) { m_itemModel = std::move(itemModel); }
    // The company a send uses: absent until the chooser hands one back.
    const std::shared_ptr<QvDeliverCompanyItem>& expressCompany() const { return m_expressCompany; }
    void setExpressCompany(std::shared_ptr<QvDeliverCompanyItem> company) { m_expressCompany = std::move(company); }
    bool isExpress() const { return m_isExpress; }
    // The scan service of the latest scan.
    const std::shared_ptr<QvZbarService>& zbar() const { return m_zbar; }

    // "itemModel" (std::shared_ptr<OrderListItemModel>) and "expressCompany"
    // (std::shared_ptr<QvDeliverCompanyItem>).
    bool setValueForKey(const std::string& key, const std::any& value) override;

    // Outlets, connected by the storyboard.
    std::shared_ptr<UITextField> deliverCompany() const { return m_deliverCompany.lock(); }
    void setDeliverCompany(const std::shared_ptr<UITextField>& field) { m_deliverCompany = field; }
    std::shared_ptr<UITextField> deleverCode() const { return m_deleverCode.lock(); }
    void setDeleverCode(const std::shared_ptr<UITextField>& field) { m_deleverCode = field; }
    std::shared_ptr<UITextView> salerMessage() const { return m_salerMessage.lock(); }
    void setSalerMessage(const std::shared_ptr<UITextView>& view) { m_salerMessage = view; }
    std::shared_ptr<UISwitch> deliverSwitch() const { return m_deliverSwitch.lock(); }
    void setDeliverSwitch(const std::shared_ptr<UISwitch>& control) { m_deliverSwitch = control; }
    std::shared_ptr<NSLayoutConstraint> originePosision() const { return m_originePosision.lock(); }
    void setOriginePosision(const std::shared_ptr<NSLayoutConstraint>& constraint) { m_originePosision = constraint; }
    // Connected by the storyboard; the screen's code does not use them.
    void setChooseCompanyButtton(const std::shared_ptr<UIButton>& button) { m_chooseCompanyButtton = button; }
    void setScanButton(const std::shared_ptr<UIButton>& button) { m_scanButton = button; }
    void setDeliverView(const std::shared_ptr<UIView>& view) { m_deliverView = view; }
    void setDeliverViewHeight(const std::shared_ptr<NSLayoutConstraint>& constraint) { m_deliverViewHeight = constraint; }

    void viewDidLoad() override;
    // Shows the kept company's name: how a choice made in the chooser reaches the field.
    void viewWillAppear(bool animated) override;
    // Hands this screen to the chooser as "firstViewController".
    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any& sender) override;

    // A tap outside the controls: every field gives up the keyboard.
    void tapClick(const std::shared_ptr<UIGestureRecognizer>& sender);
    // Express on or off; the views below the switch move over 0.5 s.
    void switchAction(const std::shared_ptr<UIControl>& sender);
    // Reads the waybill number with the camera into `deleverCode`.
    void zbarClick(const std::shared_ptr<UIControl>& sender);
    // Checks, then ships.
    void sendProduct(const std::shared_ptr<UIControl>& sender);

    // How far the views below the switch move up while express is off.
    static constexpr double kSwitchAnimationDuration = 0.5;
    static constexpr double kNonExpressOffset = -60;

protected:
    friend class UIViewController;
    DeliverViewController() = default;

private:
    std::shared_ptr<OrderListItemModel> m_itemModel;
    std::shared_ptr<QvDeliverCompanyItem> m_expressCompany;
    bool m_isExpress { false };
    std::shared_ptr<QvZbarService> m_zbar;

    std::weak_ptr<UITextField> m_deliverCompany;
    std::weak_ptr<UITextField> m_deleverCode;
    std::weak_ptr<UITextView> m_salerMessage;
    std::weak_ptr<UISwitch> m_deliverSwitch;
    std::weak_ptr<NSLayoutConstraint> m_originePosision;
    std::weak_ptr<UIButton> m_chooseCompanyButtton;
    std::weak_ptr<UIButton> m_scanButton;
    std::weak_ptr<UIView> m_deliverView;
    std::weak_ptr<NSLayoutConstraint> m_deliverViewHeight;
};
