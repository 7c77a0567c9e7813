#pragma once
// The page shown when the service is not available: the web page at `url` (handed over by the
// key "url" before the view loads) and an exit back to a new sign-in stack.

#include "ui/UIViewController.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

class UIControl;
class UIWebView;

class QvNoServiceViewController : public UIViewController {
public:
    std::string className() const override { return "QvNoServiceViewController"; }

    const std::optional<std::string>& url() const { return m_url; }
    // "url": text, or an empty value for an absent address.
    bool setValueForKey(const std::string& key, const std::any& value) override;

    // Outlet, connected by the storyboard.
    std::shared_ptr<UIWebView> ibWebView() const { return m_ibWebView.lock(); }
    void setIbWebView(const std::shared_ptr<UIWebView>& webView) { m_ibWebView = webView; }

    void viewDidLoad() override;

    void actionExit(const std::shared_ptr<UIControl>& sender);

protected:
    friend class UIViewController;
    QvNoServiceViewController() = default;

private:
    std::optional<std::string> m_url;
    std::weak_ptr<UIWebView> m_ibWebView;
};
