/*
 * Keeps one callback per button, stored on the button itself, and registers a target that looks
 * the callback up only when an event fires.
 */
#include "QvKit/UIButton+Block.h"

#include "ui/UIButton.h"

namespace {
const char actionBlockKey = 0;
}

void UIButtonBlock::handleControlEvent(const std::shared_ptr<UIButton>& button, unsigned long controlEvent, ActionBlock block)
{
    if (!button)
        return;
    // Replaces any earlier callback, which changes what every event attached so far runs.
    button->setAssociatedValue(&actionBlockKey, std::move(block));
    auto events = static_cast<UIControlEvents>(controlEvent);
    // The same event attached twice still runs the callback once, as the platform's target-action does.
    button->removeTarget(button.get(), events);
    button->addTarget(button, [](const std::shared_ptr<UIControl>& sender) {
        callActionBlock(std::dynamic_pointer_cast<UIButton>(sender));
    }, events);
}

void UIButtonBlock::callActionBlock(const std::shared_ptr<UIButton>& sender)
{
    if (!sender)
        return;
    // A copy taken before the call, so the callback may replace itself while it runs.
    if (auto block = sender->associated<ActionBlock>(&actionBlockKey))
        block();
}
