#pragma once
// A page of the tab view's page strip: it shows the view of the page's screen, pinned to its
// edges. The view given last lies on top; a view given before stays under it until another cell
// takes it (a view has one parent at a time).

#include "ui/UICollectionViewCell.h"

#include <memory>

class QvTabViewContainnerCell : public UICollectionViewCell {
public:
    std::string className() const override { return "QvTabViewContainnerCell"; }

    // Only set: the cell keeps no reference of its own to the view.
    void setTabContentView(const std::shared_ptr<UIView>& tabContentView);

    void setFrame(CGRect frame) override;

protected:
    friend class UIView;
    QvTabViewContainnerCell() = default;
};
