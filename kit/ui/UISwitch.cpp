/*
 * Keeps the switch state and redraws it. The animated argument changes nothing here.
 */
#include "ui/UISwitch.h"

void UISwitch::setOn(bool on, bool)
{
    m_on = on;
    setNeedsDisplay();
}

bool UISwitch::handleTap()
{
    // A disabled switch still claims the tap, returning true, but keeps its state.
    if (!isEnabled())
        return true;
    setOn(!m_on);
    sendActionsForControlEvents(UIControlEventValueChanged);
    return true;
}
