/*
 * A scroll view that loads its content lazily, on first layout or when it joins a window, and
 * places its tiles in one container subview. reloadData marks the list loaded, reloads and tiles.
 * tile refuses to run again while already tiling, and a size change relays out and tiles again.
 * placeInContent keeps the container's subviews in reading order by frame.
 */
#include "ui/ListScrollView.h"

#include <algorithm>

void ListScrollView::didInit()
{
    m_tiles = UIView::make();
    addSubview(m_tiles);
}

void ListScrollView::reloadData()
{
    // Holds the view alive through reload and tile even if they drop every other reference to it.
    auto keep = shared_from_this();
    m_loaded = true;
    reload();
    tile();
}

void ListScrollView::loadIfNeeded()
{
    if (!m_loaded)
        reloadData();
}

void ListScrollView::reloadIfLoaded()
{
    if (m_loaded)
        reloadData();
}

void ListScrollView::tile()
{
    // m_tiling stops tileVisible from re-entering tile through the layout or frame changes it
    // causes.
    if (!m_loaded || m_tiling)
        return;
    auto keep = shared_from_this();
    m_tiling = true;
    tileVisible();
    m_tiling = false;
}

void ListScrollView::placeInContent(const std::shared_ptr<UIView>& view, CGRect frame)
{
    view->setFrame(frame);
    if (view->superview() == m_tiles)
        return;
    const auto& placed = m_tiles->subviews();
    // The new view goes before the first tile that sits lower, or on the same row further right. A
    // tile at y 40 goes ahead of one at y 80.
    auto after = std::find_if(placed.begin(), placed.end(), [&](auto& other) {
        CGRect shown = other->frame();
        return frame.y() < shown.y() || (frame.y() == shown.y() && frame.x() < shown.x());
    });
    m_tiles->insertSubview(view, static_cast<size_t>(after - placed.begin()));
}

void ListScrollView::setFrame(CGRect frame)
{
    // Only a size change relays out and tiles again; a move keeps the tiles as they are.
    bool resized = frame.size != this->frame().size;
    UIScrollView::setFrame(frame);
    if (resized && m_loaded) {
        relayout();
        tile();
    }
}

void ListScrollView::layoutSubviews()
{
    loadIfNeeded();
    tile();
}

void ListScrollView::didMoveToWindow()
{
    if (window())
        loadIfNeeded();
}
