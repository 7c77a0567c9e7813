#pragma once
// The detail screen of a quick-pay order: status, store, the two amounts and the information
// block. It only shows; there is no action and no rights test.

#include "Order/QvOrderDetailViewController.h"

#include <memory>

class UILabel;

class QuickPayOrderViewController : public QvOrderDetailViewController {
public:
    std::string className() const override { return "QuickPayOrderViewController"; }

    // Outlets, connected by the storyboard. The two amount labels' names run against their
    // contents: `originPrice` holds the amount after discount, `discontPriceLable` the amount before.
    std::shared_ptr<UILabel> statusLable() const { return m_statusLable.lock(); }
    void setStatusLable(const std::shared_ptr<UILabel>& label) { m_statusLable = label; }
    std::shared_ptr<UILabel> merchantName() const { return m_merchantName.lock(); }
    void setMerchantName(const std::shared_ptr<UILabel>& label) { m_merchantName = label; }
    std::shared_ptr<UILabel> originPrice() const { return m_originPrice.lock(); }
    void setOriginPrice(const std::shared_ptr<UILabel>& label) { m_originPrice = label; }
    std::shared_ptr<UILabel> discontPriceLable() const { return m_discontPriceLable.lock(); }
    void setDiscontPriceLable(const std::shared_ptr<UILabel>& label) { m_discontPriceLable = label; }
    std::shared_ptr<UILabel> orderStatusLable() const { return m_orderStatusLable.lock(); }
    void setOrderStatusLable(const std::shared_ptr<UILabel>& label) { m_orderStatusLable = label; }

protected:
    friend class UIViewController;
    QuickPayOrderViewController() = default;
    void fill(const QvOrderDetail& detail) override;

private:
    std::weak_ptr<UILabel> m_statusLable;
    std::weak_ptr<UILabel> m_merchantName;
    std::weak_ptr<UILabel> m_originPrice;
    std::weak_ptr<UILabel> m_discontPriceLable;
    std::weak_ptr<UILabel> m_orderStatusLable;
};
