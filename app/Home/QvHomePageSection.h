#pragma once
// The header of a section of the home page's menu ("待处理订单", "全部订单").

#include "ui/UICollectionViewCell.h"

#include <memory>

class UILabel;

class QvHomePageSection : public UICollectionReusableView {
public:
    std::string className() const override { return "QvHomePageSection"; }

    // Outlet, connected by the storyboard prototype "header".
    std::shared_ptr<UILabel> ibLabel() const { return m_ibLabel.lock(); }
    void setIbLabel(const std::shared_ptr<UILabel>& label) { m_ibLabel = label; }

protected:
    friend class UIView;
    using UICollectionReusableView::UICollectionReusableView;

private:
    std::weak_ptr<UILabel> m_ibLabel;
};
