/*
 * Keeps the process-wide list of shown alerts and the one clicked-button extension as
 * function-local statics. The list's shared pointers keep each alert alive while shown; a tap
 * checks the alert is listed, takes it off, then tells the delegate, and an alert that is its own
 * delegate hands the tap to the extension.
 */
#include "ui/UIAlertView.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<UIAlertView>>& shown()
{
    static std::vector<std::shared_ptr<UIAlertView>> alerts;
    return alerts;
}

UIAlertView::ClickedButtonExtension& clickedExtension()
{
    static UIAlertView::ClickedButtonExtension extension;
    return extension;
}
}

std::shared_ptr<UIAlertView> UIAlertView::initWithTitle(std::optional<std::string> title, std::optional<std::string> message,
    const std::shared_ptr<UIAlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    auto alert = UIView::make<UIAlertView>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_delegate = delegate;
    if (cancelButtonTitle) {
        // The cancel button goes first, so it is index 0 and the others start at 1.
        alert->m_buttons.push_back(*cancelButtonTitle);
        alert->m_hasCancelButton = true;
    }
    for (auto& other : otherButtonTitles)
        alert->m_buttons.push_back(other);
    return alert;
}

long UIAlertView::addButtonWithTitle(const std::string& title)
{
    m_buttons.push_back(title);
    return numberOfButtons() - 1;
}

std::optional<std::string> UIAlertView::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return m_buttons[static_cast<size_t>(index)];
}

long UIAlertView::firstOtherButtonIndex() const
{
    long first = m_hasCancelButton ? 1 : 0;
    // E.g. a cancel button alone: first is 1, with one button, so -1.
    return first < numberOfButtons() ? first : -1;
}

void UIAlertView::show()
{
    auto me = self<UIAlertView>();
    auto& alerts = shown();
    // Showing again neither duplicates the alert nor moves it to the front.
    if (std::find(alerts.begin(), alerts.end(), me) == alerts.end())
        alerts.push_back(me);
}

bool UIAlertView::isVisible() const
{
    auto& alerts = shown();
    return std::any_of(alerts.begin(), alerts.end(), [this](auto& alert) { return alert.get() == this; });
}

void UIAlertView::dismissWithClickedButtonIndex(long, bool)
{
    // May drop the list's last reference to the alert.
    std::erase_if(shown(), [this](auto& alert) { return alert.get() == this; });
}

bool UIAlertView::tapButtonAtIndex(long buttonIndex)
{
    if (!isVisible() || !buttonTitleAtIndex(buttonIndex))
        return false;
    // The list held the alert; it must outlive its delegate's handling of the tap.
    auto me = self<UIAlertView>();
    dismissWithClickedButtonIndex(buttonIndex, true);
    // With the delegate gone, the tap is just a dismissal and still returns true.
    if (auto delegate = m_delegate.lock())
        delegate->alertView(me, buttonIndex);
    return true;
}

// A copy: dismissing while going through it does not change it.
std::vector<std::shared_ptr<UIAlertView>> UIAlertView::shownAlerts() { return shown(); }

void UIAlertView::dismissAllAlerts() { shown().clear(); }

void UIAlertView::alertView(const std::shared_ptr<UIAlertView>& alertView, long buttonIndex)
{
    // Calls a copy, so the extension may replace itself during the call; with none set, the tap
    // does nothing more.
    if (auto extension = clickedExtension())
        extension(alertView, buttonIndex);
}

void UIAlertView::setClickedButtonExtension(ClickedButtonExtension extension) { clickedExtension() = std::move(extension); }

UIAlertView::ClickedButtonExtension UIAlertView::clickedButtonExtension() { return clickedExtension(); }
