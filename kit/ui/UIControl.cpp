/*
 * Keeps target-action entries in the order added, each with the event mask it listens to. Sending
 * events runs the matching entries over a copy of the list. state folds the three flags into one
 * mask.
 */
#include "ui/UIControl.h"

#include <algorithm>

void UIControl::addTarget(const std::shared_ptr<NSObject>& target, Action action, UIControlEvents events)
{
    // An empty action is dropped. hasTarget records that a target was given, so a target that has
    // since expired can be told from having none.
    if (action)
        m_entries.push_back({ target, target != nullptr, std::move(action), events });
}

void UIControl::removeTarget(const NSObject* target, UIControlEvents events)
{
    for (auto& entry : m_entries) {
        if (!target || entry.target.lock().get() == target)
            entry.events = static_cast<UIControlEvents>(entry.events & ~static_cast<unsigned long>(events));
    }
    // Entries left with no events are erased, so clearing part of a mask keeps the rest: an entry
    // for down|up-inside loses only up-inside.
    std::erase_if(m_entries, [](const Entry& entry) { return entry.events == 0; });
}

void UIControl::sendActionsForControlEvents(UIControlEvents events)
{
    // Holding self keeps the control alive while its actions run.
    auto self = std::static_pointer_cast<UIControl>(shared_from_this());
    // A copy: an action may add or remove targets, or drop the last owner of the control.
    for (auto entry : std::vector(m_entries)) {
        if (!(entry.events & events))
            continue;
        auto target = entry.target.lock();
        if (entry.hasTarget && !target)
            continue;
        entry.action(self);
    }
}

UIControlEvents UIControl::allControlEvents() const
{
    unsigned long all = 0;
    for (auto& entry : m_entries)
        all |= entry.events;
    return static_cast<UIControlEvents>(all);
}

UIControlState UIControl::state() const
{
    unsigned long state = UIControlStateNormal;
    if (m_highlighted)
        state |= UIControlStateHighlighted;
    if (!m_enabled)
        state |= UIControlStateDisabled;
    if (m_selected)
        state |= UIControlStateSelected;
    return static_cast<UIControlState>(state);
}

bool UIControl::handleTap()
{
    if (m_enabled)
        sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Returns true even when disabled, so the tap goes no further.
    return true;
}
