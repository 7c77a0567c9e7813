#pragma once
// A control: target-action per control event, and the enabled, selected and highlighted states.
// Targets are held weakly (an action whose target has gone is skipped); an action without a
// target always runs. A tap sends touch-up-inside when the control is enabled.

#include "ui/UIView.h"

#include <functional>
#include <memory>
#include <vector>

enum UIControlEvents : unsigned long {
    UIControlEventTouchDown = 1UL << 0,
    UIControlEventTouchDownRepeat = 1UL << 1,
    UIControlEventTouchDragInside = 1UL << 2,
    UIControlEventTouchDragOutside = 1UL << 3,
    UIControlEventTouchDragEnter = 1UL << 4,
    UIControlEventTouchDragExit = 1UL << 5,
    UIControlEventTouchUpInside = 1UL << 6,
    UIControlEventTouchUpOutside = 1UL << 7,
    UIControlEventTouchCancel = 1UL << 8,
    UIControlEventValueChanged = 1UL << 12,
    UIControlEventEditingDidBegin = 1UL << 16,
    UIControlEventEditingChanged = 1UL << 17,
    UIControlEventEditingDidEnd = 1UL << 18,
    UIControlEventEditingDidEndOnExit = 1UL << 19,
    UIControlEventAllTouchEvents = 0x00000FFFUL,
    UIControlEventAllEditingEvents = 0x000F0000UL,
    UIControlEventAllEvents = 0xFFFFFFFFUL,
};
inline UIControlEvents operator|(UIControlEvents a, UIControlEvents b)
{
    return static_cast<UIControlEvents>(static_cast<unsigned long>(a) | static_cast<unsigned long>(b));
}

enum UIControlState : unsigned long {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1UL << 0,
    UIControlStateDisabled = 1UL << 1,
    UIControlStateSelected = 1UL << 2,
};

class UIControl : public UIView {
public:
    using Action = std::function<void(const std::shared_ptr<UIControl>& sender)>;

    std::string className() const override { return "UIControl"; }

    void addTarget(const std::shared_ptr<NSObject>& target, Action action, UIControlEvents events);
    // Removes the actions of `target` (every target when nullptr) for the given events.
    void removeTarget(const NSObject* target, UIControlEvents events = UIControlEventAllEvents);
    // Runs, in the order added, every action registered for any of the events.
    void sendActionsForControlEvents(UIControlEvents events);
    // The events some action listens to.
    UIControlEvents allControlEvents() const;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    UIControlState state() const;

    // A tap: touch-up-inside when enabled; a disabled control takes the tap and does nothing.
    bool handleTap() override;

protected:
    friend class UIView;
    using UIView::UIView;

private:
    struct Entry {
        std::weak_ptr<NSObject> target;
        bool hasTarget { false };
        Action action;
        UIControlEvents events;
    };
    std::vector<Entry> m_entries;
    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
};
