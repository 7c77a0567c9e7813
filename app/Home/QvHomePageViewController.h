#pragma once
// The home page, the first screen after sign-in: the merchant header, then the order categories
// the operator's menu ids allow, in up to two sections ("待处理订单", "全部订单"), each with a
// count badge. The counts are fetched again on every appearance, pull-down and "order"
// notification, at once and without the loading indicator. A tap on a category opens the order
// list ("OrderEntry" of "Order") configured for it by key: "orderType", "pageType", "postType"
// (NSNumber) and "listTitle" (std::string).

#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIViewController.h"

#include <memory>
#include <vector>

class QvHomePageSectionItem;
class QvModelMainPageInfo;
class QvModelSignin;

class QvHomePageViewController : public UIViewController, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::string className() const override { return "QvHomePageViewController"; }

    // Built once when the view loads.
    const std::vector<std::shared_ptr<QvHomePageSectionItem>>& sectionItems() const { return m_sectionItems; }

    // Outlet, connected by the storyboard.
    std::shared_ptr<UICollectionView> ibCollection() const { return m_ibCollection.lock(); }
    void setIbCollection(const std::shared_ptr<UICollectionView>& collection) { m_ibCollection = collection; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Posts the counts request.
    void requestMainPageInfo();
    // Applies the counts: every item's `num` from the first element of its menu id, else 0.
    void dataChangeMainPageInfo(const std::shared_ptr<QvModelMainPageInfo>& info);

    // UICollectionViewDataSource
    long numberOfSectionsInCollectionView(UICollectionView&) override;
    long numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
        const std::string& kind, const NSIndexPath& indexPath) override;
    // UICollectionViewDelegate
    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override { return true; }
    void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    // UICollectionViewDelegateFlowLayout
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout&, const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView, UICollectionViewLayout&, long section) override;

    static constexpr CGFloat kMerchantHeight = 220;
    static constexpr CGFloat kItemHeight = 100;
    static constexpr CGFloat kSectionHeaderHeight = 42;
    static constexpr CGFloat kSectionBottomInset = 10;

protected:
    friend class UIViewController;
    QvHomePageViewController() = default;

private:
    void buildSectionItems();
    void fillMerchant(UICollectionViewCell& cell) const;

    std::shared_ptr<QvModelSignin> m_modelSignin;
    std::vector<std::shared_ptr<QvHomePageSectionItem>> m_sectionItems;
    std::weak_ptr<UICollectionView> m_ibCollection;
};
