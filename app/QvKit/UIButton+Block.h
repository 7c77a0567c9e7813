#pragma once
// A button that runs a callback on control events. The latest callback serves every event
// attached so far.

#include <functional>
#include <memory>

class UIButton;

class UIButtonBlock {
public:
    using ActionBlock = std::function<void()>;

    // controlEvent: a UIControlEvents mask.
    static void handleControlEvent(const std::shared_ptr<UIButton>& button, unsigned long controlEvent, ActionBlock block);
    static void callActionBlock(const std::shared_ptr<UIButton>& sender);
};
