#pragma once
// What the table and collection views share: a scroll view that shows views only for the part of
// its content that its bounds show, made by its data source through the reuse queue. It loads its
// data on reloadData and by itself on first need (when it comes into a window, is laid out, or
// its subclass asks); it keeps the views it shows in a container of its own in reading order, so
// that they draw top to bottom and left to right; and it brings them in line with its bounds as
// it scrolls and as it is resized.

#include "ui/UIReuseQueue.h"
#include "ui/UIScrollView.h"

#include <memory>

class ListScrollView : public UIScrollView {
public:
    // Asks the data source again for everything.
    void reloadData();
    // Where the storyboard puts the prototypes of its scene.
    UIReuseQueue& reuseQueue() { return m_reuse; }

    void setFrame(CGRect frame) override;
    void layoutSubviews() override;
    void didMoveToWindow() override;
    void didInit() override;

protected:
    using UIScrollView::UIScrollView;

    // Asks the data source for everything and lays it out (reloadData).
    virtual void reload() = 0;
    // Lays out again for a new size.
    virtual void relayout() = 0;
    // Shows views for what the bounds show now and hands those that left to the reuse queue.
    virtual void tileVisible() = 0;

    void loadIfNeeded();
    void reloadIfLoaded();
    void tile();
    // Frames a shown view in content coordinates and keeps it in reading order.
    void placeInContent(const std::shared_ptr<UIView>& view, CGRect frame);
    UIView& tileContainer() { return *m_tiles; }
    UIReuseQueue& reuse() { return m_reuse; }

    void didScroll() override { tile(); }

private:
    std::shared_ptr<UIView> m_tiles;
    UIReuseQueue m_reuse;
    bool m_loaded { false };
    bool m_tiling { false };
};
