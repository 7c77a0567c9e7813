#include "QvKit/QvTabViewContainnerCell.h"

#include "ui/ConstraintMaker.h"
#include "ui/LayoutEngine.h"

void QvTabViewContainnerCell::setTabContentView(const std::shared_ptr<UIView>& tabContentView)
{
    if (!tabContentView)
        return;
    addSubview(tabContentView);
    auto cell = self<UIView>();
    // Remade: the pins to the cell the view came from leave with it.
    tabContentView->remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(cell); });
    LayoutEngine::solve(*this);
}

void QvTabViewContainnerCell::setFrame(CGRect frame)
{
    bool resized = frame.size != this->frame().size;
    UICollectionViewCell::setFrame(frame);
    // The page follows the cell's size at once.
    if (resized)
        LayoutEngine::solve(*this);
}
