#pragma once
// The views a collection view shows: UICollectionReusableView, a reusable view with the reuse
// identifier it was dequeued under (a section header, say), and UICollectionViewCell, an item,
// whose subviews go in its content view. A tap anywhere in a cell that its collection view shows
// selects the item.

#include "ui/UIView.h"

#include <memory>
#include <string>

class UICollectionView;

class UICollectionReusableView : public UIView {
public:
    std::string className() const override { return "UICollectionReusableView"; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Before the view is handed out again by a dequeue.
    virtual void prepareForReuse() { }

protected:
    friend class UIView;
    UICollectionReusableView() = default;
    explicit UICollectionReusableView(CGRect frame)
        : UIView(frame)
    {
    }

private:
    friend class UICollectionView;
    std::string m_reuseIdentifier;
};

class UICollectionViewCell : public UICollectionReusableView {
public:
    std::string className() const override { return "UICollectionViewCell"; }

    // Made on first use, filling the cell behind what the cell already holds.
    std::shared_ptr<UIView> contentView();
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

    void setFrame(CGRect frame) override;
    bool handleTapInside() override;

protected:
    friend class UIView;
    using UICollectionReusableView::UICollectionReusableView;

private:
    friend class UICollectionView;
    std::shared_ptr<UIView> m_contentView;
    bool m_selected { false };
    std::weak_ptr<UICollectionView> m_collectionView;
};
