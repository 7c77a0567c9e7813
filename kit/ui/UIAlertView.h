#pragma once
// A modal alert: title, message and buttons. The cancel button, when there is one, has index 0;
// the other buttons follow in order. show() puts the alert on the list of shown alerts, which
// keeps it alive until it is dismissed; the device renders the last one and taps its buttons.
// A tap dismisses the alert, then tells its delegate which button was tapped.

#include "ui/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertView(const std::shared_ptr<UIAlertView>& alertView, long buttonIndex) = 0;
};

// The alert is also a delegate, so that an extension can make an alert its own delegate; what
// it then does on a tap is the extension's (setClickedButtonExtension).
class UIAlertView : public UIView, public UIAlertViewDelegate {
public:
    static std::shared_ptr<UIAlertView> initWithTitle(std::optional<std::string> title, std::optional<std::string> message,
        const std::shared_ptr<UIAlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles = {});
    std::string className() const override { return "UIAlertView"; }

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    const std::optional<std::string>& message() const { return m_message; }
    void setMessage(std::optional<std::string> message) { m_message = std::move(message); }

    // Held weakly.
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIAlertViewDelegate>& delegate) { m_delegate = delegate; }

    // The index of the new button.
    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return static_cast<long>(m_buttons.size()); }
    // Absent for an index that names no button.
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    // -1 when there is no cancel button.
    long cancelButtonIndex() const { return m_hasCancelButton ? 0 : -1; }
    long firstOtherButtonIndex() const;

    void show();
    bool isVisible() const;
    // Takes the alert off the screen without telling the delegate.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);
    // The user's tap (the device, tests): dismisses, then tells the delegate. False, and nothing
    // happens, when the index names no button or the alert is not shown.
    bool tapButtonAtIndex(long buttonIndex);

    // The alerts on screen, oldest first; the last one is in front.
    static std::vector<std::shared_ptr<UIAlertView>> shownAlerts();
    // Takes every alert off the screen (between tests).
    static void dismissAllAlerts();

    // What an alert does as its own delegate.
    void alertView(const std::shared_ptr<UIAlertView>& alertView, long buttonIndex) override;
    using ClickedButtonExtension = std::function<void(const std::shared_ptr<UIAlertView>&, long)>;
    static void setClickedButtonExtension(ClickedButtonExtension extension);
    static ClickedButtonExtension clickedButtonExtension();

protected:
    friend class UIView;
    UIAlertView() = default;

private:
    std::optional<std::string> m_title;
    std::optional<std::string> m_message;
    std::weak_ptr<UIAlertViewDelegate> m_delegate;
    std::vector<std::string> m_buttons;
    bool m_hasCancelButton { false };
};
