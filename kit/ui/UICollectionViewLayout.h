#pragma once
// Where a collection view's items and supplementary views go. The collection view asks its
// layout to prepare whenever its data or its size changes, then asks where things are.

#include "foundation/NSObject.h"
#include "ui/Geometry.h"
#include "ui/NSIndexPath.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UICollectionView;

// The kinds of supplementary views a flow layout places.
inline const std::string UICollectionElementKindSectionHeader { "UICollectionElementKindSectionHeader" };

struct UICollectionViewLayoutAttributes {
    NSIndexPath indexPath;
    CGRect frame;
    // Empty for a cell; the supplementary view's kind otherwise.
    std::string representedElementKind;
};

class UICollectionViewLayout : public NSObject {
public:
    std::string className() const override { return "UICollectionViewLayout"; }
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView.lock(); }

    virtual void prepareLayout() { }
    virtual CGSize collectionViewContentSize() const = 0;
    // Everything whose frame meets the rect, cells and supplementary views, in content order.
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const = 0;
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const = 0;

protected:
    UICollectionViewLayout() = default;

private:
    friend class UICollectionView;
    std::weak_ptr<UICollectionView> m_collectionView;
};
