/*
 * Recognizes a tap only when both its tap count and its finger count equal the required ones, one
 * and one by default.
 */
#pragma once
// A tap of a given number of taps and fingers.

#include "ui/UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    // initWithTarget:action:
    static std::shared_ptr<UITapGestureRecognizer> make(Action action = nullptr, const std::shared_ptr<NSObject>& target = nullptr)
    {
        // Action and target go to the base recognizer's make, which builds the instance.
        return UIGestureRecognizer::make<UITapGestureRecognizer>(std::move(action), target);
    }

    std::string className() const override { return "UITapGestureRecognizer"; }

    unsigned numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(unsigned taps) { m_taps = taps; }
    unsigned numberOfTouchesRequired() const { return m_touches; }
    void setNumberOfTouchesRequired(unsigned touches) { m_touches = touches; }

    bool recognizesTap(unsigned taps, unsigned touches) const override
    {
        // The match is exact: with two taps required, a single tap or a triple tap is not
        // recognized.
        return taps == m_taps && touches == m_touches;
    }

protected:
    friend class UIGestureRecognizer;
    // Protected, so instances come from make.
    UITapGestureRecognizer() = default;

private:
    unsigned m_taps { 1 };
    unsigned m_touches { 1 };
};
