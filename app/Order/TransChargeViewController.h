#pragma once
// The detail screen of a recharge order (member card or phone credit). While the order awaits
// its recharge (status 7) and the operator holds "THYQSZ", a 49-point bar offers to process it;
// a successful processing toasts "操作成功" and loads the order again, whose new status then
// decides the status line and the bar.

#include "Order/QvOrderDetailViewController.h"

#include <memory>

class UIControl;
class UILabel;

class TransChargeViewController : public QvOrderDetailViewController {
public:
    std::string className() const override { return "TransChargeViewController"; }

    // Outlets, connected by the storyboard.
    std::shared_ptr<UILabel> statusLable() const { return m_statusLable.lock(); }
    void setStatusLable(const std::shared_ptr<UILabel>& label) { m_statusLable = label; }
    std::shared_ptr<UILabel> merchantName() const { return m_merchantName.lock(); }
    void setMerchantName(const std::shared_ptr<UILabel>& label) { m_merchantName = label; }
    std::shared_ptr<UILabel> originePrice() const { return m_originePrice.lock(); }
    void setOriginePrice(const std::shared_ptr<UILabel>& label) { m_originePrice = label; }
    std::shared_ptr<UILabel> discontPrice() const { return m_discontPrice.lock(); }
    void setDiscontPrice(const std::shared_ptr<UILabel>& label) { m_discontPrice = label; }
    std::shared_ptr<UILabel> cardType() const { return m_cardType.lock(); }
    void setCardType(const std::shared_ptr<UILabel>& label) { m_cardType = label; }
    std::shared_ptr<UILabel> cardNo() const { return m_cardNo.lock(); }
    void setCardNo(const std::shared_ptr<UILabel>& label) { m_cardNo = label; }
    std::shared_ptr<UILabel> holderName() const { return m_holderName.lock(); }
    void setHolderName(const std::shared_ptr<UILabel>& label) { m_holderName = label; }
    // Keeps its storyboard text: the fill never writes it.
    std::shared_ptr<UILabel> transType() const { return m_transType.lock(); }
    void setTransType(const std::shared_ptr<UILabel>& label) { m_transType = label; }
    std::shared_ptr<UILabel> orderIndo() const { return m_orderIndo.lock(); }
    void setOrderIndo(const std::shared_ptr<UILabel>& label) { m_orderIndo = label; }
    std::shared_ptr<UIView> chargeView() const { return m_chargeView.lock(); }
    void setChargeView(const std::shared_ptr<UIView>& view) { m_chargeView = view; }

    // The operator's rights hold the code.
    static bool hasAuth(const std::string& code) { return operatorHolds(code); }
    // Processes the recharge, without asking first.
    void operationOrderClick(const std::shared_ptr<UIControl>& sender);

    static constexpr CGFloat kChargeViewHeight = 49;
    static constexpr const char* kRechargePath = QvInterfacePath::kRechargeOrder;

protected:
    friend class UIViewController;
    TransChargeViewController() = default;
    void fill(const QvOrderDetail& detail) override;

private:
    std::weak_ptr<UILabel> m_statusLable;
    std::weak_ptr<UILabel> m_merchantName;
    std::weak_ptr<UILabel> m_originePrice;
    std::weak_ptr<UILabel> m_discontPrice;
    std::weak_ptr<UILabel> m_cardType;
    std::weak_ptr<UILabel> m_cardNo;
    std::weak_ptr<UILabel> m_holderName;
    std::weak_ptr<UILabel> m_transType;
    std::weak_ptr<UILabel> m_orderIndo;
    std::weak_ptr<UIView> m_chargeView;
};
