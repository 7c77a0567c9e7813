/*
 * Computes every header and item frame once, in prepareLayout, and keeps them in content order in
 * m_attributes, with m_items mapping each item's index path to its slot, so the two queries only
 * read these cached results. Along the scroll direction, each section stacks its header, top
 * inset, lines of items and bottom inset. A line breaks when the next item, plus the inter-item
 * spacing, would pass the room the insets leave across.
 */
#include "ui/UICollectionViewFlowLayout.h"

#include <algorithm>

namespace {

// Sizes that add up to the line exactly (three items of a third) must still fit.
constexpr CGFloat kFitTolerance = 1e-6;

// Strict comparisons: rects that only touch at an edge do not meet.
bool meets(CGRect a, CGRect b) { return a.x() < b.maxX() && a.maxX() > b.x() && a.y() < b.maxY() && a.maxY() > b.y(); }

} // namespace

void UICollectionViewFlowLayout::prepareLayout()
{
    // Clearing first means a missing collection view leaves an empty layout with a zero content
    // size.
    m_attributes.clear();
    m_items.clear();
    m_contentSize = {};
    auto collection = collectionView();
    if (!collection)
        return;
    auto delegate = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(collection->delegate());
    bool vertical = m_scrollDirection == UICollectionViewScrollDirectionVertical;
    CGSize bounds = collection->bounds().size;
    // "Along" runs in the scroll direction, "across" over the lines.
    CGFloat acrossExtent = vertical ? bounds.width : bounds.height;
    auto rect = [vertical](CGFloat along, CGFloat across, CGFloat alongSize, CGFloat acrossSize) {
        return vertical ? CGRectMake(across, along, acrossSize, alongSize) : CGRectMake(along, across, alongSize, acrossSize);
    };

    CGFloat along = 0;
    long sections = collection->numberOfSections();
    for (long s = 0; s < sections; ++s) {
        // Takes the delegate's answer when the delegate is a flow delegate and gives one, and the
        // layout's own value otherwise.
        auto ask = [&](auto answer, auto standard) {
            auto value = delegate ? answer() : std::nullopt;
            return value.value_or(standard);
        };
        CGSize header = ask([&] { return delegate->referenceSizeForHeaderInSection(*collection, *this, s); }, m_headerReferenceSize);
        CGFloat headerAlong = vertical ? header.height : header.width;
        // A header spans the whole across extent and is recorded under item 0 of its section.
        if (headerAlong > 0) {
            m_attributes.push_back({ NSIndexPath::indexPathForItem(0, s), rect(along, 0, headerAlong, acrossExtent),
                UICollectionElementKindSectionHeader });
            along += headerAlong;
        }
        UIEdgeInsets inset = ask([&] { return delegate->insetForSectionAtIndex(*collection, *this, s); }, m_sectionInset);
        CGFloat lineSpacing = ask([&] { return delegate->minimumLineSpacingForSectionAtIndex(*collection, *this, s); }, m_lineSpacing);
        CGFloat interitem = ask([&] { return delegate->minimumInteritemSpacingForSectionAtIndex(*collection, *this, s); },
            m_interitemSpacing);
        CGFloat acrossStart = vertical ? inset.left : inset.top;
        CGFloat room = acrossExtent - acrossStart - (vertical ? inset.right : inset.bottom);
        along += vertical ? inset.top : inset.left;

        CGFloat used = 0, lineDepth = 0;
        bool lineEmpty = true;
        long items = collection->numberOfItemsInSection(s);
        for (long i = 0; i < items; ++i) {
            auto indexPath = NSIndexPath::indexPathForItem(i, s);
            CGSize size = ask([&] { return delegate->sizeForItemAtIndexPath(*collection, *this, indexPath); }, m_itemSize);
            CGFloat itemAlong = vertical ? size.height : size.width;
            CGFloat itemAcross = vertical ? size.width : size.height;
            // Vertical example: room 320, interitem 10, items 100 wide sit at 0, 110 and 220 and
            // end at 320. A fourth item needs 320 + 10 + 100 > 320, so it starts a new line. The
            // first item of a line is placed even when it is wider than the room.
            if (!lineEmpty && used + interitem + itemAcross > room + kFitTolerance) {
                along += lineDepth + lineSpacing;
                used = lineDepth = 0;
                lineEmpty = true;
            }
            if (!lineEmpty)
                used += interitem;
            // The slot is taken before the push, so it is the index of this item's attributes.
            m_items[indexPath] = m_attributes.size();
            m_attributes.push_back({ indexPath, rect(along, acrossStart + used, itemAlong, itemAcross), {} });
            used += itemAcross;
            // A line is as deep as its deepest item, so the next line clears every item in this
            // one.
            lineDepth = std::max(lineDepth, itemAlong);
            lineEmpty = false;
        }
        // An empty section adds no line depth but still adds both of its insets.
        if (!lineEmpty)
            along += lineDepth;
        along += vertical ? inset.bottom : inset.right;
    }
    m_contentSize = vertical ? CGSize { acrossExtent, along } : CGSize { along, acrossExtent };
}

std::vector<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const
{
    std::vector<UICollectionViewLayoutAttributes> found;
    // A linear scan over every element; the results keep content order.
    for (auto& attributes : m_attributes) {
        if (meets(attributes.frame, rect))
            found.push_back(attributes);
    }
    return found;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const
{
    // Headers are not in the map, so only items are found.
    auto it = m_items.find(indexPath);
    if (it == m_items.end())
        return std::nullopt;
    return m_attributes[it->second];
}
