#pragma once
// A HUD over a host view: a box in the middle of a transparent overlay that covers the host.
// The default mode shows a spinning activity indicator with a one-line main label; the text mode
// shows no indicator and the text in its multi-line details label. While user interaction is on
// (the default) the overlay takes every tap over the host, which blocks the screen below; with
// it off, taps pass through.
//
// Hiding fades the HUD out (at once without animation); a HUD that removes itself on hide then
// leaves its host. A delayed hide is a run-loop timer, dropped when the HUD is hidden, shown again
// or taken off its host first.
//
//   auto hud = Hud::showAddedTo(host, true);
//   hud->setMode(HudModeText);
//   hud->setDetailsLabelText("发货成功");
//   hud->hide(true, 3.0);

#include "foundation/RunLoop.h"
#include "ui/UIView.h"

#include <memory>
#include <optional>
#include <string>

class UIActivityIndicatorView;
class UILabel;

enum HudMode : long {
    // A spinning indicator and the main label.
    HudModeIndeterminate = 0,
    // The labels only.
    HudModeText = 5,
};

class Hud : public UIView {
public:
    // How long showing and hiding with animation take.
    static constexpr double kAnimationDuration = 0.3;

    // A HUD sized to the host view, not yet added to it (nullptr host: a HUD of no size).
    static std::shared_ptr<Hud> initWithView(const std::shared_ptr<UIView>& view);
    // A HUD added to the host as its topmost subview, shown, and set to leave the host on hide.
    static std::shared_ptr<Hud> showAddedTo(const std::shared_ptr<UIView>& view, bool animated);

    std::string className() const override { return "Hud"; }

    void show(bool animated);
    void hide(bool animated);
    // hide:afterDelay: replaces a delayed hide asked for before.
    void hide(bool animated, double delay);

    // Shown and not yet hidden.
    bool isVisible() const { return m_visible; }
    // A delayed hide is pending.
    bool hasPendingHide() const { return m_delayTimer.has_value(); }

    HudMode mode() const { return m_mode; }
    void setMode(HudMode mode);
    const std::optional<std::string>& labelText() const { return m_labelText; }
    void setLabelText(std::optional<std::string> text);
    const std::optional<std::string>& detailsLabelText() const { return m_detailsLabelText; }
    void setDetailsLabelText(std::optional<std::string> text);
    // The space between the box's edge and its content, in points.
    CGFloat margin() const { return m_margin; }
    void setMargin(CGFloat margin);
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeFromSuperViewOnHide = remove; }

    // The box around the content, in the HUD's coordinates (after layout).
    CGRect boxFrame() const { return m_boxFrame; }
    std::shared_ptr<UIActivityIndicatorView> indicator() const { return m_indicator; }
    std::shared_ptr<UILabel> label() const { return m_label; }
    std::shared_ptr<UILabel> detailsLabel() const { return m_detailsLabel; }

    void layoutSubviews() override;

protected:
    friend class UIView;
    explicit Hud(CGRect frame);
    void didMoveToSuperview() override;

private:
    void setUp();
    void updateContent();
    void done();
    void cancelTimer(std::optional<RunLoop::TimerId>& timer);

    HudMode m_mode { HudModeIndeterminate };
    std::optional<std::string> m_labelText;
    std::optional<std::string> m_detailsLabelText;
    CGFloat m_margin { 20 };
    bool m_removeFromSuperViewOnHide { false };
    bool m_visible { false };
    std::optional<RunLoop::TimerId> m_delayTimer;
    std::optional<RunLoop::TimerId> m_fadeTimer;
    CGRect m_boxFrame;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UILabel> m_detailsLabel;
};
