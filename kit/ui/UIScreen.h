#pragma once
// The display: its size in points. A phone reports its own; here it is the size of the phone the
// application was laid out for, and the device front end may change it.

#include "ui/Geometry.h"

class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return m_bounds; }
    void setBounds(CGRect bounds) { m_bounds = bounds; }
    // Pixels per point (a retina phone's 2).
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

private:
    UIScreen() = default;

    CGRect m_bounds { CGRectMake(0, 0, 320, 568) };
    double m_scale { 2 };
};
