#pragma once
// The home page's first cell: the merchant's (or store's) logo, the operator's name and role, and
// the store's or merchant's name. Filled from the sign-in model on every reload.

#include "ui/UICollectionViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class QvHomePageMerchant : public UICollectionViewCell {
public:
    std::string className() const override { return "QvHomePageMerchant"; }

    // Outlets, connected by the storyboard prototype "main".
    std::shared_ptr<UIImageView> ibImage() const { return m_ibImage.lock(); }
    void setIbImage(const std::shared_ptr<UIImageView>& view) { m_ibImage = view; }
    std::shared_ptr<UILabel> ibName() const { return m_ibName.lock(); }
    void setIbName(const std::shared_ptr<UILabel>& label) { m_ibName = label; }
    std::shared_ptr<UILabel> ibPosition() const { return m_ibPosition.lock(); }
    void setIbPosition(const std::shared_ptr<UILabel>& label) { m_ibPosition = label; }
    std::shared_ptr<UILabel> ibMerchantName() const { return m_ibMerchantName.lock(); }
    void setIbMerchantName(const std::shared_ptr<UILabel>& label) { m_ibMerchantName = label; }

protected:
    friend class UIView;
    using UICollectionViewCell::UICollectionViewCell;

private:
    std::weak_ptr<UIImageView> m_ibImage;
    std::weak_ptr<UILabel> m_ibName;
    std::weak_ptr<UILabel> m_ibPosition;
    std::weak_ptr<UILabel> m_ibMerchantName;
};
