#pragma once
// A strip of page titles over a paging strip of pages, each page the view of a screen made from a
// storyboard. A tap on a title pages to its screen; paging by hand (or any move of the pages)
// moves the mark along the titles. Both strips follow one stored index; the tab view is the
// data source and delegate of both, and calls nobody back: an owner reads `index` or
// `getSelectedController`.
//
//   tab->setContents({ { "page", "Test", "TestNet" }, ... });
//   tab->reload(screen);          // before the tab view is first laid out
//   tab->setIndex(2);

#include "QvKit/QvTabViewItem.h"

#include "ui/UICollectionView.h"
#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QvTabViewSelectorCell;
class UIViewController;

class QvTabView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static constexpr CGFloat kSelectorHeight = 40;
    static constexpr CGSize kSelectorCellSize { 100, 40 };
    static inline const std::string selectorCellIdentifier { "selectorCell" };
    static inline const std::string containnerCellIdentifier { "containnerCell" };

    std::string className() const override { return "QvTabView"; }

    // Setting them does not rebuild the pages: reload must follow.
    const std::vector<QvTabViewItem>& contents() const { return m_contents; }
    void setContents(std::vector<QvTabViewItem> contents) { m_contents = std::move(contents); }

    // Makes a screen per item from its storyboard, a child of `host` while the host lives, and
    // selects page 0 (nothing is marked or scrolled here).
    void reload(const std::weak_ptr<UIViewController>& host);

    std::int64_t index() const { return m_index; }
    // As a tap on the title: the pages scroll, the titles follow them.
    void setIndex(std::int64_t index) { setSelectedIndex(index, false, true); }
    // The selection step: unmarks the title at the stored index, stores `index`, marks its title,
    // and scrolls the strips asked for so that the page or title stands at their left edge.
    void setSelectedIndex(std::int64_t index, bool scrollToSelector, bool scrollContainner);

    // The screen at the position; nullptr outside 0 ..< number of screens.
    std::shared_ptr<UIViewController> getControllerWithIndex(std::int64_t index) const;
    std::shared_ptr<UIViewController> getSelectedController() const { return getControllerWithIndex(m_index); }

    const std::shared_ptr<UICollectionView>& selector() const { return m_selector; }
    const std::shared_ptr<UICollectionView>& containner() const { return m_containner; }
    const std::vector<std::shared_ptr<UIViewController>>& controllers() const { return m_controllers; }

    // The index of the page of which more than half is shown at the page strip's offset `x`, for
    // pages `width` wide; absent for a width under one point.
    static std::optional<std::int64_t> indexForOffset(CGFloat x, CGFloat width);

    void setFrame(CGRect frame) override;

    // UICollectionViewDataSource
    long numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    // UICollectionViewDelegateFlowLayout
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout&, const NSIndexPath&) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long) override
    {
        return UIEdgeInsets {};
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&, long) override
    {
        return CGSize {};
    }
    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override { return true; }
    void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

protected:
    friend class UIView;
    QvTabView() = default;
    explicit QvTabView(CGRect frame)
        : UIView(frame)
    {
    }
    void didInit() override { doInit(); }

private:
    void doInit();
    bool isStrip(const UIView& view) const { return &view == m_selector.get() || &view == m_containner.get(); }
    // Whether the strip has an item at the position to scroll to.
    static bool hasItem(UICollectionView& strip, std::int64_t index);
    std::shared_ptr<QvTabViewSelectorCell> selectorCellAt(std::int64_t index) const;

    std::vector<QvTabViewItem> m_contents;
    std::int64_t m_index { 0 };
    std::shared_ptr<UICollectionView> m_selector;
    std::shared_ptr<UICollectionView> m_containner;
    std::vector<std::shared_ptr<UIViewController>> m_controllers;
};
