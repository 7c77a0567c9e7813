#pragma once
// The order list: one category of orders, or the result of an order search, ten rows at a time,
// with pull-to-refresh and load-more paging. The home page and the order search instantiate it
// from the storyboard "Order" ("OrderEntry"), set its properties and push it. It reloads from
// the first page on every appearance and on every "order" notification while it is visible. A
// row tap opens the order's detail screen with the row as "itemModel".
//
// A refresh (pull-down, loadingData, an "order" notification) starts again at index 0, so its
// reply replaces the rows; a load-more keeps `currentIndex`, the number of rows received since
// the last refresh, and its reply is appended. A reply is taken as what its request asked for:
// one that a later refresh superseded, or that would append to rows changed since it was asked,
// changes nothing (QvPagedTable::Paging). A failed request shows only the empty view, whose tap
// refreshes.

#include "QvKit/QvPagedTable.h"

#include "ui/UITableView.h"
#include "ui/UIViewController.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OrderListItemModel;
class OrderListModel;
class UIGestureRecognizer;

class QvOrderListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::string className() const override { return "QvOrderListViewController"; }

    // Set by the opener before the push. `orderType` is the list's category (1 and 2 post and
    // pickup orders, 3 quick-pay, 4 recharge, 0 a search result): it chooses the path and the
    // detail screen and is not sent. The others are sent as they are.
    std::int32_t orderType() const { return m_orderType; }
    void setOrderType(std::int32_t orderType) { m_orderType = orderType; }
    std::int32_t pageType() const { return m_pageType; }
    void setPageType(std::int32_t pageType) { m_pageType = pageType; }
    std::int32_t postType() const { return m_postType; }
    void setPostType(std::int32_t postType) { m_postType = postType; }
    std::int32_t storeId() const { return m_storeId; }
    void setStoreId(std::int32_t storeId) { m_storeId = storeId; }
    const std::optional<std::string>& keyword() const { return m_keyword; }
    void setKeyword(std::optional<std::string> keyword) { m_keyword = std::move(keyword); }
    const std::optional<std::string>& listTitle() const { return m_listTitle; }
    void setListTitle(std::optional<std::string> listTitle) { m_listTitle = std::move(listTitle); }

    // The openers' keys: "orderType", "pageType", "postType", "storeId" (NSNumber, or a plain
    // integer) and "keyword", "listTitle" (std::string, std::optional<std::string> or const char*).
    bool setValueForKey(const std::string& key, const std::any& value) override;

    std::int64_t currentIndex() const { return m_paging.currentIndex(); }
    const std::vector<std::shared_ptr<OrderListItemModel>>& orders() const { return m_orders; }
    // The rows as they stand; the next reload of the table shows them.
    void setOrders(std::vector<std::shared_ptr<OrderListItemModel>> orders);

    // Outlets, connected by the storyboard.
    std::shared_ptr<UITableView> orderListTable() const { return m_orderListTable.lock(); }
    void setOrderListTable(const std::shared_ptr<UITableView>& table) { m_orderListTable = table; }
    std::shared_ptr<UIView> emptyView() const { return m_emptyView.lock(); }
    void setEmptyView(const std::shared_ptr<UIView>& view) { m_emptyView = view; }

    void viewDidLoad() override;
    // Every appearance, the return from a detail screen too, reloads from the first page.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // After kLoadingDelay: back to index 0 and the pull-to-refresh control begins refreshing.
    // Also the action of a tap on the empty view.
    void loadingData();
    void emptyViewTapped(const std::shared_ptr<UIGestureRecognizer>& sender);
    // Posts the request for the page that starts at `currentIndex`.
    void requestData();

    // The path of a list category; every other value (a search result list) searches.
    static std::string requestPath(std::int32_t orderType);
    // The six keys of the request for the page that starts at `currentIndex`.
    nlohmann::json requestBody() const;
    // A self-pickup row waiting for its pickup: a pickup code and status 6.
    static bool isPickUpRow(const OrderListItemModel& item);
    // The segue a row opens; absent when the row names no detail screen.
    std::optional<std::string> segueIdentifierForRow(const OrderListItemModel& item) const;

    // UITableViewDataSource, UITableViewDelegate: one section of `orders`.
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // The sender is the row's NSIndexPath; the destination gets the row as "itemModel".
    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any& sender) override;

    static constexpr double kLoadingDelay = 0.1;
    static constexpr int kPageSize = 10;
    static constexpr CGFloat kRowHeight = 80;
    static constexpr CGFloat kPickUpRowHeight = 100;
    static constexpr const char* kCellIdentifier = "OrderListCellIdentifier";
    static constexpr const char* kPickUpCellIdentifier = "OrderListCellPickUpIdentifier";
    static constexpr const char* kDefaultTitle = "订单列表";

protected:
    friend class UIViewController;
    QvOrderListViewController() = default;

private:
    void appendOrders(const std::vector<std::shared_ptr<OrderListItemModel>>& rows);
    void showPage(const QvPagedTable::Paging::Page& asked, const OrderListModel& page);
    void showRows(bool rows);
    void endRefreshing();

    std::int32_t m_orderType { 0 };
    std::int32_t m_pageType { 0 };
    std::int32_t m_postType { 0 };
    std::int32_t m_storeId { 0 };
    std::optional<std::string> m_keyword;
    std::optional<std::string> m_listTitle;

    QvPagedTable::Paging m_paging;
    std::vector<std::shared_ptr<OrderListItemModel>> m_orders;
    // Which of `orders` are pickup rows, decided as they arrive: the table asks every row's
    // height on each reload, and this keeps that pass off the rows' records.
    std::vector<bool> m_pickUpRows;

    std::weak_ptr<UITableView> m_orderListTable;
    std::weak_ptr<UIView> m_emptyView;
};
