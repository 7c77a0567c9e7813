#pragma once
// A spinner. It keeps its own size by style (37 × 37 large, 20 × 20 otherwise); when it hides
// while stopped, stopping hides it and starting shows it.

#include "ui/UIView.h"

enum UIActivityIndicatorViewStyle : long {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
};

class UIActivityIndicatorView : public UIView {
public:
    // initWithActivityIndicatorStyle:
    static std::shared_ptr<UIActivityIndicatorView> makeWithStyle(UIActivityIndicatorViewStyle style);

    std::string className() const override { return "UIActivityIndicatorView"; }

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    std::string visibleText() const override { return m_animating ? "(spinning)" : std::string {}; }

protected:
    friend class UIView;
    UIActivityIndicatorView();

private:
    UIActivityIndicatorViewStyle m_style { UIActivityIndicatorViewStyleWhite };
    bool m_animating { false };
    bool m_hidesWhenStopped { true };
};
