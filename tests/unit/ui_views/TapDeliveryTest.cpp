/*
 * Tests how a tap reaches views. SetUp builds root, then content, then a button and a plain view.
 * The button's touch-up-inside action and content's tap recognizer both append to `log`. Each test
 * calls `deliverTap` or `viewBlockingTap` and checks the result and the order of entries in `log`.
 * gtest makes a fresh fixture for each test, so the log starts empty every time.
 */
#include "ui/UIButton.h"
#include "ui/UIEventDelivery.h"
#include "ui/UISwitch.h"
#include "ui/UITapGestureRecognizer.h"
#include "ui/UITextField.h"

#include <gtest/gtest.h>

namespace {

// A screen: root 320 × 568 holding a content view that fills it, with a button and a label.
struct TapDeliveryTest : testing::Test {
    // Both handlers write to the same `log`, so a test can tell which one took a tap and in what
    // order.
    void SetUp() override
    {
        root->addSubview(content);
        content->addSubview(button);
        content->addSubview(plain);
        button->addTarget(nullptr, [this](auto&) { log.push_back("button"); }, UIControlEventTouchUpInside);
        content->addGestureRecognizer(UITapGestureRecognizer::make([this](auto&) { log.push_back("content-tap"); }));
    }
    // Added to root after content, so the overlay is frontmost over the whole screen.
    // `interaction` decides whether it swallows taps meant for views beneath it.
    std::shared_ptr<UIView> overlay(bool interaction)
    {
        auto hud = UIView::make(CGRectMake(0, 0, 320, 568));
        hud->setUserInteractionEnabled(interaction);
        root->addSubview(hud);
        return hud;
    }
    std::shared_ptr<UIView> root = UIView::make(CGRectMake(0, 0, 320, 568));
    std::shared_ptr<UIView> content = UIView::make(CGRectMake(0, 0, 320, 568));
    // The button spans y 100–140 and `plain` spans y 200–240, so a tap on one never lands on the
    // other.
    std::shared_ptr<UIButton> button = UIView::make<UIButton>(CGRectMake(10, 100, 100, 40));
    std::shared_ptr<UIView> plain = UIView::make(CGRectMake(10, 200, 100, 40));
    std::vector<std::string> log;
};

TEST_F(TapDeliveryTest, AControlGetsTouchUpInsideAndOtherViewsTheNearestRecognizer)
{
    // True means some view took the tap. The button takes it as a control, and `plain` has no
    // handler, so its tap goes up to content's recognizer.
    EXPECT_TRUE(deliverTap(button));
    EXPECT_TRUE(deliverTap(plain));
    EXPECT_EQ(log, (std::vector<std::string> { "button", "content-tap" }));

    // A recognizer for two taps does not take a single tap, nor one that is disabled.
    auto twice = UITapGestureRecognizer::make([this](auto&) { log.push_back("double"); });
    twice->setNumberOfTapsRequired(2);
    plain->addGestureRecognizer(twice);
    EXPECT_EQ(twice->view(), plain);
    // The two-tap recognizer on `plain` is nearer than content's, so the double tap logs only
    // "double". The single tap that follows skips it and logs "content-tap".
    deliverTap(plain, 2);
    deliverTap(plain, 1);
    // With content's recognizer disabled nothing takes the tap on `plain`: false, and the log
    // gains nothing.
    content->gestureRecognizers().front()->setEnabled(false);
    EXPECT_FALSE(deliverTap(plain));
    EXPECT_EQ(log, (std::vector<std::string> { "button", "content-tap", "double", "content-tap" }));
}

TEST_F(TapDeliveryTest, ACoveringViewThatTakesInteractionBlocksAndOneThatDoesNotLetsThrough)
{
    // The overlay covers the button and takes interaction, so it is reported as the blocker and
    // both taps fail.
    auto hud = overlay(true);
    EXPECT_EQ(viewBlockingTap(button), hud);
    EXPECT_FALSE(deliverTap(button));
    EXPECT_FALSE(deliverTap(plain));

    // Without interaction the overlay lets the tap through to the button.
    hud->setUserInteractionEnabled(false);
    EXPECT_TRUE(deliverTap(button));

    hud->setUserInteractionEnabled(true);
    // A hidden overlay lets taps through even though it takes interaction.
    hud->setHidden(true);
    EXPECT_TRUE(deliverTap(button));

    // A view in front that does not cover the tapped point does not block.
    hud->setHidden(false);
    // The overlay now spans y 300–568, below the button at y 100–140.
    hud->setFrame(CGRectMake(0, 300, 320, 268));
    EXPECT_TRUE(deliverTap(button));
    // Only the three taps that reached the button logged anything. The blocked taps logged
    // nothing, not even content's recognizer.
    EXPECT_EQ(log, (std::vector<std::string> { "button", "button", "button" }));
}

TEST_F(TapDeliveryTest, NothingHappensWithoutInteractionOrWhenHiddenOrDisabled)
{
    // Turning interaction off on content stops taps to its descendants as well.
    content->setUserInteractionEnabled(false);
    EXPECT_FALSE(deliverTap(button)) << "an ancestor without interaction";
    content->setUserInteractionEnabled(true);

    button->setHidden(true);
    EXPECT_FALSE(deliverTap(button));
    button->setHidden(false);

    // The disabled button still takes the tap, so content's recognizer does not fire either and
    // the log stays empty.
    button->setEnabled(false);
    EXPECT_TRUE(deliverTap(button)) << "a disabled control takes the tap";
    EXPECT_TRUE(log.empty()) << "and does nothing with it";
}

TEST_F(TapDeliveryTest, SwitchFlipsAndFieldTakesFocusOnATap)
{
    auto toggle = UIView::make<UISwitch>(CGRectMake(200, 100, 50, 30));
    content->addSubview(toggle);
    // The switch starts on. Each tap flips it and sends ValueChanged with the new value: off, then
    // on.
    toggle->setOn(true);
    std::vector<bool> values;
    toggle->addTarget(nullptr, [&](const std::shared_ptr<UIControl>& sender) {
        values.push_back(std::static_pointer_cast<UISwitch>(sender)->isOn());
    }, UIControlEventValueChanged);
    deliverTap(toggle);
    deliverTap(toggle);
    // The final setOn(false) changes the value without an event, so the log stays { false, true }.
    toggle->setOn(false); // from code: no event
    EXPECT_EQ(values, (std::vector<bool> { false, true }));

    auto field = UIView::make<UITextField>(CGRectMake(10, 300, 200, 30));
    content->addSubview(field);
    // A tap on a text field makes it first responder, and endEditing(true) on an ancestor resigns
    // it.
    deliverTap(field);
    EXPECT_TRUE(field->isFirstResponder());
    content->endEditing(true);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TapDeliveryTest, ButtonTitlesFallBackToTheNormalState)
{
    button->setTitle("发货", UIControlStateNormal);
    button->setTitle("已选", UIControlStateSelected);
    EXPECT_EQ(button->visibleText(), "发货");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");
    // No title is set for the disabled state, so the lookup falls back to the normal title.
    EXPECT_EQ(button->titleForState(UIControlStateDisabled), "发货");
    // A button with no titles set has no current title at all, so the optional is empty rather
    // than holding an empty text.
    EXPECT_FALSE(UIView::make<UIButton>()->currentTitle());
}

TEST_F(TapDeliveryTest, ActionsOfAGoneTargetAreSkippedAndRemovedTargetsGetNothing)
{
    auto target = std::make_shared<UIButton::Action>(); // any object will do as a target
    auto owner = UIView::make();
    int runs = 0;
    // One registration covers two events. removeTarget below takes away only the ValueChanged one.
    button->addTarget(owner, [&](auto&) { ++runs; }, UIControlEventTouchUpInside | UIControlEventValueChanged);
    button->sendActionsForControlEvents(UIControlEventValueChanged);
    button->removeTarget(owner.get(), UIControlEventValueChanged);
    button->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(runs, 1);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(runs, 2);
    // Once the owner is destroyed its action is skipped. The count stays 2 even though
    // TouchUpInside is still registered.
    owner.reset();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(runs, 2);
}

} // namespace
