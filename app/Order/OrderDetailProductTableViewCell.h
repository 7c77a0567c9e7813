#pragma once
// One product of an order on the express and pickup detail screen: picture, name, description,
// the price the buyer pays and the count ("X2"). Laid out by the storyboard's prototype
// "ProductListCellIdentifier".

#include "ui/UITableViewCell.h"

#include <memory>

class QvProductItem;
class UIImageView;
class UILabel;

class OrderDetailProductTableViewCell : public UITableViewCell {
public:
    std::string className() const override { return "OrderDetailProductTableViewCell"; }

    // Outlets, connected by the prototype.
    std::shared_ptr<UIImageView> pruductImage() const { return m_pruductImage.lock(); }
    void setPruductImage(const std::shared_ptr<UIImageView>& view) { m_pruductImage = view; }
    std::shared_ptr<UILabel> productName() const { return m_productName.lock(); }
    void setProductName(const std::shared_ptr<UILabel>& label) { m_productName = label; }
    std::shared_ptr<UILabel> productDesc() const { return m_productDesc.lock(); }
    void setProductDesc(const std::shared_ptr<UILabel>& label) { m_productDesc = label; }
    std::shared_ptr<UILabel> productPrice() const { return m_productPrice.lock(); }
    void setProductPrice(const std::shared_ptr<UILabel>& label) { m_productPrice = label; }
    std::shared_ptr<UILabel> productCount() const { return m_productCount.lock(); }
    void setProductCount(const std::shared_ptr<UILabel>& label) { m_productCount = label; }

    void configCell(const QvProductItem& item);

    static constexpr const char* kReuseIdentifier = "ProductListCellIdentifier";
    static constexpr const char* kPlaceholderImage = "DefaultImage-M";

protected:
    friend class UIView;
    OrderDetailProductTableViewCell() = default;

private:
    std::weak_ptr<UIImageView> m_pruductImage;
    std::weak_ptr<UILabel> m_productName;
    std::weak_ptr<UILabel> m_productDesc;
    std::weak_ptr<UILabel> m_productPrice;
    std::weak_ptr<UILabel> m_productCount;
};
