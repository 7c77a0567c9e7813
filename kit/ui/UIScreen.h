#pragma once
// The display: its size in points. A phone reports its own; here it is the size of the phone the
// application was laid out for, and the device front end may change it.

#include "ui/Geometry.h"

class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return m_bounds; }
    void setBounds(CGRect bounds) { m_bounds = bounds; }

private:
    UIScreen() = default;

    CGRect m_bounds { CGRectMake(0, 0, 320, 568) };
};
