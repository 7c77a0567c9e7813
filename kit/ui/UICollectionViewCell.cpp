/*
 * Gives a cell a content view made on first use and kept at the cell's size, and passes a tap
 * inside the cell to the collection view that shows it, which selects the item.
 */
#include "ui/UICollectionViewCell.h"

#include "ui/UICollectionView.h"

std::shared_ptr<UIView> UICollectionViewCell::contentView()
{
    if (!m_contentView) {
        m_contentView = UIView::make(CGRectMake(0, 0, frame().width(), frame().height()));
        // Index 0 puts the content view behind every subview the cell already holds.
        insertSubview(m_contentView, 0);
    }
    return m_contentView;
}

void UICollectionViewCell::setFrame(CGRect frame)
{
    UIView::setFrame(frame);
    if (m_contentView)
        m_contentView->setFrame(CGRectMake(0, 0, frame.width(), frame.height()));
}

bool UICollectionViewCell::handleTapInside()
{
    auto collection = m_collectionView.lock();
    // Without a live collection view the tap is not taken.
    return collection && collection->selectItemByTap(*this);
}
