#pragma once
// A scroll view's pull-to-refresh header and load-more footer, kept as associated values of the
// scroll view. Setting one puts it in the scroll view (a header behind the content, a footer in
// front of it) in place of the one before; nullptr takes it away.
//
//   setMj_header(*tableView, MJRefreshNormalHeader::headerWithRefreshingBlock([weak] { ... }));
//   mj_header(*tableView)->endRefreshing();

#include <memory>

class MJRefreshHeader;
class MJRefreshAutoFooter;
class UIScrollView;

std::shared_ptr<MJRefreshHeader> mj_header(const UIScrollView& scrollView);
void setMj_header(UIScrollView& scrollView, std::shared_ptr<MJRefreshHeader> header);
std::shared_ptr<MJRefreshAutoFooter> mj_footer(const UIScrollView& scrollView);
void setMj_footer(UIScrollView& scrollView, std::shared_ptr<MJRefreshAutoFooter> footer);
