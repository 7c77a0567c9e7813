/*
 * Keeps the web view load hook in one process-wide slot and reports each loadRequest to it.
 */
#include "ui/UIWebView.h"

namespace {

UIWebView::LoadHook& loadHookSlot()
{
    static UIWebView::LoadHook hook;
    return hook;
}

} // namespace

void UIWebView::loadRequest(const std::shared_ptr<NSURLRequest>& request)
{
    m_request = request;
    // Old text is cleared before the hook runs, so the hook never sees a stale page.
    m_pageText.reset();
    if (auto& hook = loadHookSlot())
        hook(std::static_pointer_cast<UIWebView>(shared_from_this()));
}

void UIWebView::setLoadHook(LoadHook hook) { loadHookSlot() = std::move(hook); }

UIWebView::LoadHook UIWebView::loadHook() { return loadHookSlot(); }
