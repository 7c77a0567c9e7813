/*
 * Tests the view tree's ordering, tag search and display pass. The tests check subview order after
 * insert, reorder, reparent and remove, depth-first tag lookup, and that drawRect runs once per
 * display request.
 */
#include "ui/UIView.h"

#include <gtest/gtest.h>

namespace {

// Gathers the subviews' raw pointers in array order, back to front, so a whole order can be
// compared in one expectation.
std::vector<UIView*> order(const std::shared_ptr<UIView>& parent)
{
    std::vector<UIView*> out;
    for (auto& child : parent->subviews())
        out.push_back(child.get());
    return out;
}

TEST(ViewTreeTest, InsertSendToBackBringToFrontAndRemoveKeepTheOrder)
{
    auto root = UIView::make();
    auto a = UIView::make(), b = UIView::make(), c = UIView::make();
    root->addSubview(a);
    root->addSubview(b);
    // Inserting at index 1 puts c between a and b.
    root->insertSubview(c, 1);
    EXPECT_EQ(order(root), (std::vector<UIView*> { a.get(), c.get(), b.get() }));

    // Sending b to the back moves it to index 0. Bringing it to the front moves it to the end, and
    // the other views keep their relative order.
    root->sendSubviewToBack(b);
    EXPECT_EQ(order(root), (std::vector<UIView*> { b.get(), a.get(), c.get() }));
    root->bringSubviewToFront(b);
    EXPECT_EQ(order(root), (std::vector<UIView*> { a.get(), c.get(), b.get() }));

    // Adding a view that has a parent moves it: one parent at a time.
    auto other = UIView::make();
    // Adding c to another parent takes it out of root first.
    other->addSubview(c);
    EXPECT_EQ(order(root), (std::vector<UIView*> { a.get(), b.get() }));
    EXPECT_EQ(c->superview(), other);

    a->removeFromSuperview();
    EXPECT_EQ(order(root), (std::vector<UIView*> { b.get() }));
    EXPECT_EQ(a->superview(), nullptr);
}

TEST(ViewTreeTest, ViewWithTagFindsTheViewItselfOrADescendantDepthFirst)
{
    auto container = UIView::make();
    container->setTag(1000);
    auto row = UIView::make();
    auto label = UIView::make();
    label->setTag(1011);
    auto later = UIView::make();
    later->setTag(1011);
    container->addSubview(row);
    row->addSubview(label);
    container->addSubview(later);

    // The search includes the receiver itself, so a container can match its own tag.
    EXPECT_EQ(container->viewWithTag(1000), container);
    EXPECT_EQ(container->viewWithTag(1011), label) << "depth first: the nested one comes before the later sibling";
    EXPECT_EQ(row->viewWithTag(1011), label);
    EXPECT_EQ(label->viewWithTag(1000), nullptr) << "never looks upward";
    EXPECT_EQ(container->viewWithTag(42), nullptr);
}

TEST(ViewTreeTest, DisplayPassRunsDrawRectOncePerRequest)
{
    struct Counting : UIView {
        int draws = 0;
        void drawRect(CGRect) override { ++draws; }
    };
    auto root = UIView::make();
    auto view = UIView::make<Counting>();
    root->addSubview(view);
    root->displayIfNeeded();
    // A second pass with no new request draws nothing. setNeedsDisplay is what asks for another
    // draw.
    root->displayIfNeeded();
    EXPECT_EQ(view->draws, 1);
    view->setNeedsDisplay();
    root->displayIfNeeded();
    EXPECT_EQ(view->draws, 2);
}

} // namespace
