/*
 * The same associated-value storage for RefreshHeader and LoadMoreFooter. Its keys live in an
 * anonymous namespace, so they are distinct from those of any other file. A header stored through
 * another file's setter is therefore not seen here. Replacing a component removes the old one from
 * the scroll view first.
 */
#include "services/refresh/UIScrollView+Refresh.h"

#include "services/refresh/LoadMoreFooter.h"
#include "services/refresh/RefreshHeader.h"

namespace {

// The scroll view looks values up by these objects' addresses, not by their contents.
const char headerKey = 0;
const char footerKey = 0;

template<typename T>
void replace(UIScrollView& scrollView, const void* key, std::shared_ptr<T> component, bool behind)
{
    auto previous = scrollView.associated<std::shared_ptr<T>>(key);
    // Comparing pointers makes a repeated set a no-op, so the component is never removed and added
    // back.
    if (previous == component)
        return;
    if (previous)
        previous->removeFromSuperview();
    if (component) {
        if (behind)
            scrollView.insertSubview(component, 0);
        else
            scrollView.addSubview(component);
        scrollView.setAssociatedValue(key, component);
    } else {
        // Clearing the association releases the scroll view's reference to the removed component.
        scrollView.removeAssociatedValue(key);
    }
}

} // namespace

std::shared_ptr<RefreshHeader> refreshHeader(const UIScrollView& scrollView)
{
    return scrollView.associated<std::shared_ptr<RefreshHeader>>(&headerKey);
}

void setRefreshHeader(UIScrollView& scrollView, std::shared_ptr<RefreshHeader> header)
{
    replace(scrollView, &headerKey, std::move(header), true);
}

std::shared_ptr<LoadMoreFooter> loadMoreFooter(const UIScrollView& scrollView)
{
    return scrollView.associated<std::shared_ptr<LoadMoreFooter>>(&footerKey);
}

void setLoadMoreFooter(UIScrollView& scrollView, std::shared_ptr<LoadMoreFooter> footer)
{
    replace(scrollView, &footerKey, std::move(footer), false);
}
