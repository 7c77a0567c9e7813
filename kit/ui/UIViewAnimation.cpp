// The view's animation class operations. Nothing is interpolated: a change made in an animation
// takes effect at once, and what the application observes of the animation is its completion
// arriving after the duration, on the run loop's clock.

#include "ui/UIView.h"

#include "foundation/RunLoop.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<double> s_openBlocks;

} // namespace

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    auto run = [duration, animations, completion = std::move(completion)]() mutable {
        s_openBlocks.push_back(duration);
        if (animations)
            animations();
        s_openBlocks.pop_back();
        if (!completion)
            return;
        RunLoop::main().after(std::max(0.0, duration), [completion = std::move(completion)] { completion(true); });
    };
    if (delay > 0)
        RunLoop::main().after(delay, std::move(run));
    else
        run();
}

void UIView::beginAnimations(const std::string&, void*) { s_openBlocks.push_back(0.2); }

void UIView::setAnimationDuration(double duration)
{
    if (!s_openBlocks.empty())
        s_openBlocks.back() = duration;
}

void UIView::commitAnimations()
{
    if (!s_openBlocks.empty())
        s_openBlocks.pop_back();
}

double UIView::currentAnimationDuration() { return s_openBlocks.empty() ? 0 : s_openBlocks.back(); }
