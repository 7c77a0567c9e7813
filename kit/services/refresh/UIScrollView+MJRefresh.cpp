/*
 * Stores a scroll view's header and footer as associated values keyed by the addresses of two
 * file-local chars. The shared replace step takes the old component out of the view and puts the
 * new one in, or drops the association on nullptr. The getters read the same keys back.
 */
#include "services/refresh/UIScrollView+MJRefresh.h"

#include "services/refresh/MJRefreshAutoFooter.h"
#include "services/refresh/MJRefreshHeader.h"

namespace {

// Only the addresses matter as keys, so these must stay two separate objects.
const char headerKey = 0;
const char footerKey = 0;

template<typename T>
void replace(UIScrollView& scrollView, const void* key, std::shared_ptr<T> component, bool behind)
{
    auto previous = scrollView.associated<std::shared_ptr<T>>(key);
    // Setting the same component again, or nullptr when none is set, leaves the view untouched.
    if (previous == component)
        return;
    if (previous)
        previous->removeFromSuperview();
    if (component) {
        // Index 0 puts the header beneath every other subview, so the content is drawn over it.
        if (behind)
            scrollView.insertSubview(component, 0);
        else
            scrollView.addSubview(component);
        scrollView.setAssociatedValue(key, component);
    } else {
        scrollView.removeAssociatedValue(key);
    }
}

} // namespace

std::shared_ptr<MJRefreshHeader> mj_header(const UIScrollView& scrollView)
{
    return scrollView.associated<std::shared_ptr<MJRefreshHeader>>(&headerKey);
}

void setMj_header(UIScrollView& scrollView, std::shared_ptr<MJRefreshHeader> header)
{
    replace(scrollView, &headerKey, std::move(header), true);
}

std::shared_ptr<MJRefreshAutoFooter> mj_footer(const UIScrollView& scrollView)
{
    return scrollView.associated<std::shared_ptr<MJRefreshAutoFooter>>(&footerKey);
}

void setMj_footer(UIScrollView& scrollView, std::shared_ptr<MJRefreshAutoFooter> footer)
{
    replace(scrollView, &footerKey, std::move(footer), false);
}
