#pragma once
// A menu cell of the home page: image, caption and the count badge. The badge is hidden for 0
// and reads "999+" from 1000 on.

#include "ui/UICollectionViewCell.h"

#include <cstdint>
#include <memory>

class UIImageView;
class UILabel;

class QvHomePageButtonCell : public UICollectionViewCell {
public:
    std::string className() const override { return "QvHomePageButtonCell"; }

    std::int64_t showNumber() const { return m_showNumber; }
    void setShowNumber(std::int64_t number);

    // Outlets, connected by the storyboard prototype "cell".
    std::shared_ptr<UIImageView> ibImage() const { return m_ibImage.lock(); }
    void setIbImage(const std::shared_ptr<UIImageView>& view) { m_ibImage = view; }
    std::shared_ptr<UILabel> ibName() const { return m_ibName.lock(); }
    void setIbName(const std::shared_ptr<UILabel>& label) { m_ibName = label; }
    std::shared_ptr<UILabel> ibNumber() const { return m_ibNumber.lock(); }
    void setIbNumber(const std::shared_ptr<UILabel>& label) { m_ibNumber = label; }
    std::shared_ptr<UIView> ibNumberPanel() const { return m_ibNumberPanel.lock(); }
    void setIbNumberPanel(const std::shared_ptr<UIView>& view) { m_ibNumberPanel = view; }

    // The badge's text for a count.
    static std::string badgeText(std::int64_t number);

protected:
    friend class UIView;
    using UICollectionViewCell::UICollectionViewCell;

private:
    std::int64_t m_showNumber { 0 };
    std::weak_ptr<UIImageView> m_ibImage;
    std::weak_ptr<UILabel> m_ibName;
    std::weak_ptr<UILabel> m_ibNumber;
    std::weak_ptr<UIView> m_ibNumberPanel;
};
