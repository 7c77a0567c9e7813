#pragma once
// The detail screen of an express or self-pickup order (order type 1). Besides what every detail
// screen shows, it lists the products and offers the one action the order's state and the
// operator's rights allow, in a bar at the bottom: the way to the ship screen for an express
// order awaiting shipment (status 5, "THYQSZ"), or the customer's pickup code and its
// confirmation for a pickup order awaiting pickup (status 6, "DDCL"). The bar rides above the
// keyboard while it is up.
//
// The rows' labels have no outlets: each is found by its tag in its container.
//   1000 status (statusView)            1001-1003 receiver or pickup (receiverInfoView)
//   1004 logistics (deleverInfoView)    1005-1007 amounts (priceInfoView)
//   1008 buyer's message                1009 seller's message
//   1010-1012 invoice (receiptView)     1013 information block (orderInfoView)

#include "Order/QvOrderDetailViewController.h"

#include "ui/UITableView.h"

#include <memory>
#include <vector>

class NSLayoutConstraint;
class NSNotification;
class QvProductItem;
class UIControl;
class UIGestureRecognizer;
class UITextField;

class DeliveryOrderViewController : public QvOrderDetailViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::string className() const override { return "DeliveryOrderViewController"; }

    // Outlets, connected by the storyboard.
    std::shared_ptr<UITableView> productTable() const { return m_productTable.lock(); }
    void setProductTable(const std::shared_ptr<UITableView>& table) { m_productTable = table; }
    const std::vector<std::shared_ptr<QvProductItem>>& productArray() const { return m_productArray; }
    std::shared_ptr<NSLayoutConstraint> tableViewHeight() const { return m_tableViewHeight.lock(); }
    void setTableViewHeight(const std::shared_ptr<NSLayoutConstraint>& constraint) { m_tableViewHeight = constraint; }
    std::shared_ptr<UIView> statusView() const { return m_statusView.lock(); }
    void setStatusView(const std::shared_ptr<UIView>& view) { m_statusView = view; }
    std::shared_ptr<UIView> receiverInfoView() const { return m_receiverInfoView.lock(); }
    void setReceiverInfoView(const std::shared_ptr<UIView>& view) { m_receiverInfoView = view; }
    std::shared_ptr<UIView> deleverInfoView() const { return m_deleverInfoView.lock(); }
    void setDeleverInfoView(const std::shared_ptr<UIView>& view) { m_deleverInfoView = view; }
    std::shared_ptr<UIView> priceInfoView() const { return m_priceInfoView.lock(); }
    void setPriceInfoView(const std::shared_ptr<UIView>& view) { m_priceInfoView = view; }
    std::shared_ptr<UIView> buyerMessageView() const { return m_buyerMessageView.lock(); }
    void setBuyerMessageView(const std::shared_ptr<UIView>& view) { m_buyerMessageView = view; }
    std::shared_ptr<UIView> salerMessageView() const { return m_salerMessageView.lock(); }
    void setSalerMessageView(const std::shared_ptr<UIView>& view) { m_salerMessageView = view; }
    std::shared_ptr<UIView> receiptView() const { return m_receiptView.lock(); }
    void setReceiptView(const std::shared_ptr<UIView>& view) { m_receiptView = view; }
    std::shared_ptr<UIView> orderInfoView() const { return m_orderInfoView.lock(); }
    void setOrderInfoView(const std::shared_ptr<UIView>& view) { m_orderInfoView = view; }
    std::shared_ptr<UIView> buttomView() const { return m_buttomView.lock(); }
    void setButtomView(const std::shared_ptr<UIView>& view) { m_buttomView = view; }
    std::shared_ptr<UIView> addDeliverInfoView() const { return m_addDeliverInfoView.lock(); }
    void setAddDeliverInfoView(const std::shared_ptr<UIView>& view) { m_addDeliverInfoView = view; }
    std::shared_ptr<UIView> pickUpView() const { return m_pickUpView.lock(); }
    void setPickUpView(const std::shared_ptr<UIView>& view) { m_pickUpView = view; }
    std::shared_ptr<UITextField> pickUpCodeTextFiled() const { return m_pickUpCodeTextFiled.lock(); }
    void setPickUpCodeTextFiled(const std::shared_ptr<UITextField>& field) { m_pickUpCodeTextFiled = field; }

    void viewDidLoad() override;
    // Keyboard observers on, then the load.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Hands the order on to the ship screen.
    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any& sender) override;

    // A tap anywhere on the screen puts the keyboard of the code field away.
    void tapClick(const std::shared_ptr<UIGestureRecognizer>& sender);
    // The bar rides up by the keyboard's height, and back down.
    void keyboardDidShow(const NSNotification& notification);
    void keyboardDidHide(const NSNotification& notification);
    // Confirms the pickup with the code as typed.
    void pickUpClick(const std::shared_ptr<UIControl>& sender);

    // The operator's rights hold the code.
    static bool hasAuth(const std::string& code) { return operatorHolds(code); }
    // The label with the tag in the container (the container itself or any view below it).
    static std::shared_ptr<UILabel> getSubview(const std::shared_ptr<UIView>& container, long tag);

    // The product table.
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kProductRowHeight; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return kProductHeaderHeight; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;

    static constexpr CGFloat kProductRowHeight = 100;
    static constexpr CGFloat kProductHeaderHeight = 30;
    static constexpr double kKeyboardAnimationDuration = 0.5;
    static constexpr const char* kPickupPath = QvInterfacePath::kPickupByCode;

protected:
    friend class UIViewController;
    DeliveryOrderViewController() = default;
    void fill(const QvOrderDetail& detail) override;

private:
    void fillExpress(const QvOrderDetail& detail);
    void fillPickup(const QvOrderDetail& detail);
    // Shows the bar with one of its panels, or collapses it.
    void offerAction(const std::shared_ptr<UIView>& panel);
    void moveBarBottom(CGFloat offset);

    std::weak_ptr<UITableView> m_productTable;
    std::vector<std::shared_ptr<QvProductItem>> m_productArray;
    std::weak_ptr<NSLayoutConstraint> m_tableViewHeight;
    std::weak_ptr<UIView> m_statusView;
    std::weak_ptr<UIView> m_receiverInfoView;
    std::weak_ptr<UIView> m_deleverInfoView;
    std::weak_ptr<UIView> m_priceInfoView;
    std::weak_ptr<UIView> m_buyerMessageView;
    std::weak_ptr<UIView> m_salerMessageView;
    std::weak_ptr<UIView> m_receiptView;
    std::weak_ptr<UIView> m_orderInfoView;
    std::weak_ptr<UIView> m_buttomView;
    std::weak_ptr<UIView> m_addDeliverInfoView;
    std::weak_ptr<UIView> m_pickUpView;
    std::weak_ptr<UITextField> m_pickUpCodeTextFiled;
};
