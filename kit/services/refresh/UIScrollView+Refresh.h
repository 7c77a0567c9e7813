#pragma once
// A scroll view's pull-to-refresh header and load-more footer, kept as associated values of the
// scroll view. Setting one puts it in the scroll view (a header behind the content, a footer in
// front of it) in place of the one before; nullptr takes it away.
//
//   setRefreshHeader(*tableView, RefreshNormalHeader::headerWithRefreshingBlock([weak] { ... }));
//   refreshHeader(*tableView)->endRefreshing();

#include <memory>

class RefreshHeader;
class LoadMoreFooter;
class UIScrollView;

std::shared_ptr<RefreshHeader> refreshHeader(const UIScrollView& scrollView);
void setRefreshHeader(UIScrollView& scrollView, std::shared_ptr<RefreshHeader> header);
std::shared_ptr<LoadMoreFooter> loadMoreFooter(const UIScrollView& scrollView);
void setLoadMoreFooter(UIScrollView& scrollView, std::shared_ptr<LoadMoreFooter> footer);
