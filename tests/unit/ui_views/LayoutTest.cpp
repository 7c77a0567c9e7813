/*
 * Tests constraint layout. A container holds four rows pinned to it and to each other, and a
 * layout pass turns their constraints into frames in the container's coordinates. The fixture
 * keeps handles on single constraints, so a test can change a constant, update a constraint in
 * place or remake a view's constraints, then lay out again. Separate tests cover centring with an
 * offset, and check that a cycle between two views still lets layout return.
 */
#include "ui/ConstraintMaker.h"
#include "ui/UIView.h"

#include <gtest/gtest.h>

namespace {

// A detail screen's column: rows stacked top to bottom inside a container, each pinned below the
// one before; the message row can collapse.
struct LayoutTest : testing::Test {
    void SetUp() override
    {
        container->addSubview(status);
        container->addSubview(message);
        container->addSubview(amounts);
        container->addSubview(bar);
        status->makeConstraints([&](ConstraintMaker& make) {
            make.top().left().right().equalTo(container);
            make.height().equalTo(40);
        });
        // The constraints are made in order top, left, right, height, so index 3 is the height.
        // The collapse test asserts this before relying on it.
        messageHeight = message->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(status, NSLayoutAttributeBottom).offset(8);
            make.left().right().equalTo(container);
            make.height().equalTo(50);
        })[3];
        amounts->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(message, NSLayoutAttributeBottom).offset(8);
            make.left().equalTo(container).offset(10);
            make.width().equalTo(100);
        });
        // Index 0 is the bottom pin, so changing its constant moves the bar by the same amount.
        barBottom = bar->makeConstraints([&](ConstraintMaker& make) {
            make.bottom().equalTo(container).offset(0);
            make.left().right().equalTo(container);
            make.height().equalTo(49);
        })[0];
    }
    // The container sits at y 64 in its own superview. Its subviews are placed in its coordinates,
    // from 0 to 504.
    std::shared_ptr<UIView> container = UIView::make(CGRectMake(0, 64, 320, 504));
    std::shared_ptr<UIView> status = UIView::make();
    std::shared_ptr<UIView> message = UIView::make();
    // This view gets no height constraint, so layout keeps the 70 given here.
    std::shared_ptr<UIView> amounts = UIView::make(CGRectMake(0, 0, 0, 70));
    std::shared_ptr<UIView> bar = UIView::make();
    std::shared_ptr<NSLayoutConstraint> messageHeight;
    std::shared_ptr<NSLayoutConstraint> barBottom;
};

TEST_F(LayoutTest, ConstrainedViewsGetTheirFramesAndUnfixedHeightsStay)
{
    container->layoutIfNeeded();
    EXPECT_EQ(status->frame(), CGRectMake(0, 0, 320, 40));
    // Message sits 8 below the status row's bottom edge at 40, so it starts at 48.
    EXPECT_EQ(message->frame(), CGRectMake(0, 48, 320, 50));
    EXPECT_EQ(amounts->frame(), CGRectMake(10, 106, 100, 70)) << "no height constraint: its own height stays";
    // The bar's bottom meets the container's height of 504, so its top is 504 - 49 = 455.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 455, 320, 49));
}

TEST_F(LayoutTest, ACollapsedViewHasHeightZeroAndTheViewPinnedBelowMovesUp)
{
    ASSERT_EQ(messageHeight->firstAttribute(), NSLayoutAttributeHeight);
    // Update changes the existing height constraint instead of adding a second one that would
    // conflict with it.
    message->updateConstraints([](ConstraintMaker& make) { make.height().equalTo(0); });
    message->setHidden(true);
    container->layoutIfNeeded();
    EXPECT_EQ(message->frame().height(), 0);
    EXPECT_EQ(amounts->frame().y(), 56) << "8 below the status row, plus the empty row's own 8";
    EXPECT_EQ(messageHeight->constant(), 0) << "update changes the height constraint made before";
    EXPECT_EQ(message->constraints().size(), 1u) << "and adds none";

    // A later load shows it again.
    messageHeight->setConstant(50);
    message->setHidden(false);
    container->layoutIfNeeded();
    EXPECT_EQ(amounts->frame().y(), 106);
}

TEST_F(LayoutTest, BottomOffsetFollowsTheKeyboardAndRemakeReplacesEverything)
{
    barBottom->setConstant(-216);
    container->layoutIfNeeded();
    // A constant of -216 lifts the bottom edge to 288, so the top is 288 - 49 = 239.
    EXPECT_EQ(bar->frame().y(), 504 - 216 - 49);

    // Remaking deactivates every earlier constraint of the bar, barBottom included, before adding
    // the edge constraints.
    bar->remakeConstraints([&](ConstraintMaker& make) {
        make.edges().equalTo(container).insets({ 1, 0, 1, 0 });
    });
    EXPECT_FALSE(barBottom->isActive());
    container->layoutIfNeeded();
    // Insets of 1 at top and bottom in a container 504 high give y 1 and height 502.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 1, 320, 502));
}

TEST(LayoutFormsTest, CentreLeftOffsetAndHandlesOnConstants)
{
    auto header = UIView::make(CGRectMake(0, 0, 320, 30));
    auto white = UIView::make();
    auto label = UIView::make(CGRectMake(0, 0, 80, 20));
    header->addSubview(white);
    white->addSubview(label);
    white->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(header).insets({ 1, 0, 1, 0 }); });
    std::shared_ptr<NSLayoutConstraint> left;
    label->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(white);
        left = make.left().equalTo(white).offset(10).constraint();
    });
    header->layoutIfNeeded();
    EXPECT_EQ(white->frame(), CGRectMake(0, 1, 320, 28));
    // White is 28 high, so the 20-high label centred in it sits at (28 - 20) / 2 = 4.
    EXPECT_EQ(label->frame(), CGRectMake(10, 4, 80, 20)) << "centred in the white view, in its coordinates";

    left->setConstant(150);
    header->layoutIfNeeded();
    EXPECT_EQ(label->frame().x(), 150);
}

TEST(LayoutFormsTest, ContradictionsAndCyclesEndWithoutHanging)
{
    auto root = UIView::make(CGRectMake(0, 0, 100, 100));
    auto a = UIView::make(), b = UIView::make();
    root->addSubview(a);
    root->addSubview(b);
    // a is placed below b and b below a, a cycle that no order of solving can satisfy. The test
    // passes only if layout returns.
    a->makeConstraints([&](ConstraintMaker& make) { make.top().equalTo(b, NSLayoutAttributeBottom).offset(1); });
    b->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(a, NSLayoutAttributeBottom).offset(1);
        make.height().equalTo(10);
    });
    root->layoutIfNeeded(); // must return
    SUCCEED();
}

} // namespace
