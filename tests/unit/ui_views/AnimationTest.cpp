/*
 * Tests view animation on the main run loop. Changes made inside an animation block take effect at
 * once, and the current duration is visible only inside that block. Each test builds its views and
 * adds animations through UIView or the layer. It then steps the shared loop by exact amounts to
 * check what is still held just before the end time and what has gone at it. Layer animations are
 * kept by key, so adding one under a key that is already used replaces the earlier animation.
 */
#include "KitTest.h"
#include "foundation/RunLoop.h"
#include "ui/ConstraintMaker.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct AnimationTest : KitTest {
    // The shared main loop. Advancing it by seconds fires completion timers and removes finished
    // layer animations, so no test waits on real time.
    RunLoop& loop = RunLoop::main();
};

TEST_F(AnimationTest, ChangesApplyAtOnceAndTheCompletionComesAfterTheDuration)
{
    auto view = UIView::make();
    bool finished = false;
    UIView::animateWithDuration(0.5, [&] {
        view->setAlpha(0);
        EXPECT_EQ(UIView::currentAnimationDuration(), 0.5);
    }, [&](bool done) { finished = done; });
    EXPECT_EQ(view->alpha(), 0);
    // Outside the block the duration falls back to 0, which shows that the 0.5 seen inside was
    // scoped to the block.
    EXPECT_EQ(UIView::currentAnimationDuration(), 0);
    // 0.49 plus 0.01 lands exactly on the 0.5 duration. The completion must not fire one step
    // early, and it passes true once the end is reached.
    loop.advance(0.49);
    EXPECT_FALSE(finished);
    loop.advance(0.01);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationTest, AFrameMovedInABlockIsHeldAsALayerAnimationForTheBlocksDuration)
{
    auto root = UIView::make(CGRectMake(0, 0, 320, 480));
    auto moved = UIView::make();
    root->addSubview(moved);
    std::shared_ptr<NSLayoutConstraint> top;
    moved->makeConstraints([&](ConstraintMaker& make) {
        top = make.top().equalTo(100).constraint();
        make.left().right().equalTo(root);
        make.height().equalTo(40);
    });
    // The first layout places the view at y 100 with no animation, so only the later change inside
    // the block can add one.
    root->layoutIfNeeded();
    EXPECT_TRUE(moved->layer().animationKeys().empty()) << "a layout outside a block does not animate";

    UIView::animateWithDuration(0.5, [&] {
        top->setConstant(40);
        root->layoutIfNeeded();
    });
    EXPECT_EQ(moved->frame(), CGRectMake(0, 40, 320, 40)) << "the frame is final at once";
    // Only y changes, from 100 to 40, while width 320 and height 40 stay the same. The layer
    // therefore holds a position animation and no size animation.
    EXPECT_EQ(moved->layer().animationKeys(), std::vector<std::string> { "position" }) << "the size did not change";
    EXPECT_EQ(moved->layer().animationForKey("position")->duration, 0.5);
    loop.advance(0.49);
    EXPECT_TRUE(moved->layer().animationForKey("position"));
    loop.advance(0.01);
    EXPECT_TRUE(moved->layer().animationKeys().empty());
}

TEST_F(AnimationTest, BlockFormNestsDurations)
{
    UIView::beginAnimations();
    UIView::setAnimationDuration(0.25);
    EXPECT_EQ(UIView::currentAnimationDuration(), 0.25);
    UIView::commitAnimations();
    UIView::commitAnimations(); // one too many does no harm
    EXPECT_EQ(UIView::currentAnimationDuration(), 0);
}

TEST_F(AnimationTest, ASpinThatRepeatsForeverStaysAndAFiniteOneLeavesWhenDone)
{
    auto sun = UIView::make();
    sun->setTransform(CGAffineTransformMakeRotation(1.0));
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->fromValue = sun->transform().rotation();
    spin->toValue = 2 * std::numbers::pi;
    spin->duration = 0.9;
    // HUGE_VALF repeats without end, so the spin is still held after 100 seconds. The fade, 0.3
    // seconds repeated 2 times, ends after 0.6 seconds.
    spin->repeatCount = HUGE_VALF;
    spin->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    sun->layer().addAnimation(spin, "rotationAnimation");

    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->duration = 0.3;
    fade->repeatCount = 2;
    sun->layer().addAnimation(fade, "fade");

    loop.advance(100);
    auto held = sun->layer().animationForKey("rotationAnimation");
    ASSERT_TRUE(held);
    // The from-value was read back from a transform built with a rotation of 1.0 radians.
    EXPECT_NEAR(*held->fromValue, 1.0, 1e-12);
    EXPECT_EQ(held->timingFunction->name, "linear");
    EXPECT_FALSE(sun->layer().animationForKey("fade"));

    sun->layer().removeAnimationForKey("rotationAnimation");
    EXPECT_TRUE(sun->layer().animationKeys().empty());
}

TEST_F(AnimationTest, AReplacedAnimationIsNotRemovedByTheTimerOfTheOneBefore)
{
    auto view = UIView::make();
    auto shortOne = CABasicAnimation::animationWithKeyPath("opacity");
    shortOne->duration = 0.2;
    view->layer().addAnimation(shortOne, "k");
    auto longOne = CABasicAnimation::animationWithKeyPath("opacity");
    longOne->duration = 1.0;
    // Adding under the same key replaces the 0.2-second animation. It is still there at 0.5
    // seconds, so the end of the first one did not remove the second, which leaves at 1.0.
    view->layer().addAnimation(longOne, "k");
    loop.advance(0.5);
    EXPECT_TRUE(view->layer().animationForKey("k"));
    loop.advance(0.5);
    EXPECT_FALSE(view->layer().animationForKey("k"));
}

TEST_F(AnimationTest, TransformsCarryTheirRotationAndScale)
{
    auto t = CGAffineTransformMakeRotation(std::numbers::pi / 2);
    EXPECT_NEAR(t.rotation(), std::numbers::pi / 2, 1e-12);
    auto s = CGAffineTransformMakeScale(0.25, 0.25);
    EXPECT_NEAR(s.scaleX(), 0.25, 1e-12);
}

} // namespace
