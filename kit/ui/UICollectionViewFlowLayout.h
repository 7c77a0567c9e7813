#pragma once
// The flow layout: per section a header, then the items in lines across the scroll direction
// (rows when scrolling vertically, columns when horizontally), each line as full as the width
// (or height) less the section insets allows, items packed from the start of the line with the
// inter-item spacing and lines apart by the line spacing. The delegate, when it is a
// UICollectionViewDelegateFlowLayout, may answer each size, inset and spacing per item or
// section; an absent answer takes the layout's own value.

#include "ui/UICollectionView.h"
#include "ui/UICollectionViewLayout.h"

#include <map>

enum UICollectionViewScrollDirection : long {
    UICollectionViewScrollDirectionVertical = 0,
    UICollectionViewScrollDirectionHorizontal = 1,
};

class UICollectionViewDelegateFlowLayout : public virtual UICollectionViewDelegate {
public:
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, const NSIndexPath&)
    {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
        long /*section*/)
    {
        return std::nullopt;
    }
    // Only the height counts when scrolling vertically, only the width horizontally; 0 means no
    // header.
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&, long /*section*/)
    {
        return std::nullopt;
    }
};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    static std::shared_ptr<UICollectionViewFlowLayout> make()
    {
        return std::shared_ptr<UICollectionViewFlowLayout>(new UICollectionViewFlowLayout);
    }
    std::string className() const override { return "UICollectionViewFlowLayout"; }

    UICollectionViewScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(UICollectionViewScrollDirection direction) { m_scrollDirection = direction; }
    CGSize itemSize() const { return m_itemSize; }
    void setItemSize(CGSize size) { m_itemSize = size; }
    CGFloat minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(CGFloat spacing) { m_lineSpacing = spacing; }
    CGFloat minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(CGFloat spacing) { m_interitemSpacing = spacing; }
    UIEdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(UIEdgeInsets inset) { m_sectionInset = inset; }
    CGSize headerReferenceSize() const { return m_headerReferenceSize; }
    void setHeaderReferenceSize(CGSize size) { m_headerReferenceSize = size; }

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return m_contentSize; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const override;

protected:
    UICollectionViewFlowLayout() = default;

private:
    UICollectionViewScrollDirection m_scrollDirection { UICollectionViewScrollDirectionVertical };
    CGSize m_itemSize { 50, 50 };
    CGFloat m_lineSpacing { 10 };
    CGFloat m_interitemSpacing { 10 };
    UIEdgeInsets m_sectionInset;
    CGSize m_headerReferenceSize;

    CGSize m_contentSize;
    std::vector<UICollectionViewLayoutAttributes> m_attributes;
    std::map<NSIndexPath, size_t> m_items;
};
