#pragma once
// An on/off switch. A tap on an enabled switch flips it and sends value-changed; setting it from
// code sends nothing.

#include "ui/UIControl.h"

class UISwitch : public UIControl {
public:
    std::string className() const override { return "UISwitch"; }

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    bool handleTap() override;
    std::string visibleText() const override { return m_on ? "[ON]" : "[OFF]"; }

protected:
    friend class UIView;
    using UIControl::UIControl;

private:
    bool m_on { false };
};
