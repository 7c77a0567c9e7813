#pragma once
// A collection view: sections of items placed by its layout (UICollectionViewFlowLayout), with
// supplementary views such as section headers. It asks its data source and delegate (held
// weakly) for what it shows and makes cells and supplementary views only for what its bounds
// show: scrolling hands the views that leave to the reuse queue and asks for those that come in.
// It loads its data on reloadData, and by itself on first need (when it comes into a window, is
// laid out, or is asked about its items). A tap in a cell selects the item, when the delegate
// lets it, and tells the delegate.
//
// Views come from the dequeue operations: one that went off screen, else a new one from the
// storyboard prototype (UIStoryboardScene::cellPrototype, supplementaryViewPrototype) or the
// class registered under the identifier; with neither, none (a programming error).

#include "ui/ListScrollView.h"
#include "ui/NSIndexPath.h"
#include "ui/UICollectionViewCell.h"
#include "ui/UICollectionViewLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class UICollectionView;

enum UICollectionViewScrollPosition : unsigned long {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1UL << 0,
    UICollectionViewScrollPositionCenteredVertically = 1UL << 1,
    UICollectionViewScrollPositionBottom = 1UL << 2,
    UICollectionViewScrollPositionLeft = 1UL << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1UL << 4,
    UICollectionViewScrollPositionRight = 1UL << 5,
};

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual long numberOfItemsInSection(UICollectionView&, long section) = 0;
    // The cell of an item coming on screen; nullptr is a programming error (the place stays empty).
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) = 0;
    // A supplementary view coming on screen (a section header of a flow layout).
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView&,
        const std::string& /*kind*/, const NSIndexPath&)
    {
        return nullptr;
    }
};

class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) { }
};

class UICollectionView : public ListScrollView {
public:
    // initWithFrame:collectionViewLayout:
    static std::shared_ptr<UICollectionView> initWithFrame(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    std::string className() const override { return "UICollectionView"; }

    std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource);
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return m_collectionDelegate.lock(); }
    void setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate);

    // reloadData asks the data source again for everything and clears the selection.
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // registerClass:forCellWithReuseIdentifier:
    template<typename T>
    void registerClass(const std::string& identifier)
    {
        static_assert(std::is_base_of_v<UICollectionViewCell, T>, "a collection view's cells are UICollectionViewCells");
        reuse().registerFactory(UIReuseQueue::cellKind, identifier, [] { return UIView::make<T>(); });
    }
    // registerClass:forSupplementaryViewOfKind:withReuseIdentifier:
    template<typename T>
    void registerClass(const std::string& kind, const std::string& identifier)
    {
        static_assert(std::is_base_of_v<UICollectionReusableView, T>, "supplementary views are UICollectionReusableViews");
        reuse().registerFactory(kind, identifier, [] { return UIView::make<T>(); });
    }
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
        const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
        const std::string& identifier, const NSIndexPath& indexPath);

    // The cell showing the item; nullptr when the item is not on screen.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    // The cells on screen, in item order.
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath);

    // Scrolls so that the item stands where `position` says (an edge or the centre, per axis), as
    // far as the content can scroll. An item the collection view does not have is a programming
    // error.
    void scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition position, bool animated);

    std::vector<NSIndexPath> indexPathsForSelectedItems() const;
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);

    void didInit() override;

protected:
    friend class UIView;
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    void reload() override;
    void relayout() override;
    void tileVisible() override;

private:
    friend class UICollectionViewCell;
    using Key = std::pair<std::string, NSIndexPath>; // element kind (empty for cells), position

    void retire(const Key& key);
    void retireAll();
    bool selectItemByTap(UICollectionViewCell& cell);

    std::shared_ptr<UICollectionViewLayout> m_layout;
    std::weak_ptr<UICollectionViewDataSource> m_dataSource;
    std::weak_ptr<UICollectionViewDelegate> m_collectionDelegate;
    std::vector<long> m_itemCounts;
    std::map<Key, std::shared_ptr<UICollectionReusableView>> m_shown;
    std::optional<NSIndexPath> m_selected;
};
