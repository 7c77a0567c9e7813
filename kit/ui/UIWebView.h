#pragma once
// A web view. It keeps the request it was asked to load; the page itself is fetched by whoever
// shows the screen (the device), which hears of each load through the load hook and hands the
// page's text back with setLoadedPageText.

#include "foundation/NSURL.h"
#include "ui/UIView.h"

#include <functional>
#include <optional>

class UIWebView : public UIView {
public:
    using LoadHook = std::function<void(const std::shared_ptr<UIWebView>& webView)>;

    std::string className() const override { return "UIWebView"; }

    // Forgets the page shown before and reports the load to the hook.
    void loadRequest(const std::shared_ptr<NSURLRequest>& request);
    std::shared_ptr<NSURLRequest> request() const { return m_request; }

    // The text of the loaded page; absent until a page has been loaded (or when it failed).
    const std::optional<std::string>& loadedPageText() const { return m_pageText; }
    void setLoadedPageText(std::optional<std::string> text) { m_pageText = std::move(text); }

    std::string visibleText() const override { return m_pageText.value_or(std::string {}); }

    static void setLoadHook(LoadHook hook);
    static LoadHook loadHook();

protected:
    friend class UIView;
    using UIView::UIView;

private:
    std::shared_ptr<NSURLRequest> m_request;
    std::optional<std::string> m_pageText;
};
