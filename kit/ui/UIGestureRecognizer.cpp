/*
 * Stores weakly held target-action pairs and runs them in fire. fire marks the recognizer
 * recognized while the actions run and returns it to possible afterwards.
 */
#include "ui/UIGestureRecognizer.h"

#include <algorithm>

void UIGestureRecognizer::addTarget(const std::shared_ptr<NSObject>& target, Action action)
{
    if (action)
        m_targets.push_back({ target, target != nullptr, std::move(action) });
}

void UIGestureRecognizer::removeTarget(const NSObject* target)
{
    // A null target clears every action, including those added without a target.
    if (!target) {
        m_targets.clear();
        return;
    }
    std::erase_if(m_targets, [target](const Target& entry) { return entry.target.lock().get() == target; });
}

// The base recognizer matches no tap, so it never fires through delivery.
bool UIGestureRecognizer::recognizesTap(unsigned, unsigned) const { return false; }

bool UIGestureRecognizer::fire()
{
    if (!m_enabled)
        return false;
    auto self = std::static_pointer_cast<UIGestureRecognizer>(shared_from_this());
    m_state = UIGestureRecognizerStateRecognized;
    // A copy: an action may add or remove targets.
    for (auto entry : std::vector(m_targets)) {
        auto target = entry.target.lock();
        if (entry.hasTarget && !target)
            continue;
        entry.action(self);
    }
    m_state = UIGestureRecognizerStatePossible;
    return true;
}
