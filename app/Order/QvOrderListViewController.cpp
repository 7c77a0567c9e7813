/*
 * Runs the order list screen. Settings arrive as opener keys, each request asks for the page
 * QvPagedTable::Paging has open, and each reply is handed back to that paging object. The paging
 * object decides whether the reply clears and refills the rows, appends to them, or is dropped.
 * Rows live in `m_orders`, with the matching pickup flags at the same index in `m_pickUpRows`.
 * Both are filled and cleared only together, so one index gives a row's record, prototype and
 * height. A tapped row opens a segue chosen by the list's category or, in a search result, by the
 * order's own type.
 */
#include "Order/QvOrderListViewController.h"

#include "Networking/QvInterfacePaths.h"
#include "Order/OrderListItemModel.h"
#include "Order/OrderListModel.h"
#include "Order/OrderListTableViewCell.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "Order/QvScreenRequest.h"
#include "QvKit/QvBaseController.h"
#include "QvKit/QvPagedTable.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "foundation/RunLoop.h"
#include "services/log/LogMacros.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UITapGestureRecognizer.h"

#include <nlohmann/json.hpp>

namespace {

const char* const kOrderNotification = "order";

// An integer as an opener hands it over; absent when the value is of another kind.
std::optional<std::int32_t> integerValue(const std::any& value)
{
    // An optional NSNumber goes through QvCodeValue. The wider integer types are cast down to 32
    // bits.
    if (auto* number = std::any_cast<NSNumber>(&value))
        return number->intValue();
    if (auto* number = std::any_cast<std::optional<NSNumber>>(&value))
        return QvCodeValue(*number);
    if (auto* integer = std::any_cast<int>(&value))
        return *integer;
    if (auto* integer = std::any_cast<long>(&value))
        return static_cast<std::int32_t>(*integer);
    if (auto* integer = std::any_cast<long long>(&value))
        return static_cast<std::int32_t>(*integer);
    return std::nullopt;
}

// A text as an opener hands it over: set, absent, or (nullopt result) of another kind.
std::optional<std::optional<std::string>> textValue(const std::any& value)
{
    // The result has three states. An outer nullopt means a value of the wrong type, and an inner
    // nullopt means the text is absent.
    if (auto* text = std::any_cast<std::string>(&value))
        return std::optional<std::string>(*text);
    if (auto* text = std::any_cast<std::optional<std::string>>(&value))
        return *text;
    // A null C string becomes an absent text instead of being copied.
    if (auto* text = std::any_cast<const char*>(&value))
        return *text ? std::optional<std::string>(*text) : std::optional<std::string>();
    // An empty std::any counts as absent text, so an opener can clear the keyword or title.
    if (!value.has_value())
        return std::optional<std::string>();
    return std::nullopt;
}

} // namespace

bool QvOrderListViewController::setValueForKey(const std::string& key, const std::any& value)
{
    // Picks the member the key names; a key that names no integer falls through to the text keys.
    std::int32_t* integer = key == "orderType" ? &m_orderType
        : key == "pageType"                    ? &m_pageType
        : key == "postType"                    ? &m_postType
        : key == "storeId"                     ? &m_storeId
                                               : nullptr;
    if (integer) {
        auto number = integerValue(value);
        if (!number) {
            // A value of the wrong type is reported, and the member keeps its old value.
            reportProgrammingError("QvOrderListViewController: \"" + key + "\" takes a number");
            return false;
        }
        *integer = *number;
        return true;
    }
    // The same dispatch for the two text members; unknown keys go to the base class.
    std::optional<std::string>* text = key == "keyword" ? &m_keyword : key == "listTitle" ? &m_listTitle : nullptr;
    if (text) {
        auto given = textValue(value);
        if (!given) {
            reportProgrammingError("QvOrderListViewController: \"" + key + "\" takes a text");
            return false;
        }
        *text = *given;
        return true;
    }
    return UIViewController::setValueForKey(key, value);
}

// --- load and appearance ---

void QvOrderListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // Starts with no rows so both vectors are empty and aligned before the table first asks for
    // rows.
    setOrders({});

    // The controls live in the table this screen owns: they refer to the screen weakly.
    std::weak_ptr<QvOrderListViewController> weakScreen = weakSelf<QvOrderListViewController>();
    if (auto table = orderListTable())
        QvPagedTable::addControls(*table, weakScreen, &QvOrderListViewController::m_paging);

    // An absent or empty title falls back to kDefaultTitle.
    setTitle(m_listTitle && !m_listTitle->empty() ? *m_listTitle : std::string(kDefaultTitle));

    if (auto empty = emptyView()) {
        empty->setUserInteractionEnabled(true);
        // Tapping the empty view calls emptyViewTapped, which starts the same delayed reload as an
        // appearance.
        auto tap = UITapGestureRecognizer::make(action(*this, &QvOrderListViewController::emptyViewTapped), self<NSObject>());
        tap->setNumberOfTapsRequired(1);
        tap->setNumberOfTouchesRequired(1);
        empty->addGestureRecognizer(tap);
    }
}

void QvOrderListViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    loadingData();
}

void QvOrderListViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The notification's content is not read: any order news reloads the first page, without
    // the pull-down's animation.
    std::weak_ptr<QvOrderListViewController> weakScreen = weakSelf<QvOrderListViewController>();
    auto observer = NSNotificationCenter::defaultCenter().addObserverForName(kOrderNotification, nullptr,
        NSOperationQueue::mainQueue(), [weakScreen](const NSNotification&) {
            // The weak capture lets a popped screen be released even if the observer block
            // outlives it.
            if (auto screen = weakScreen.lock()) {
                // Restarting first makes the request ask from index 0, so its reply replaces the
                // rows.
                screen->m_paging.restart();
                screen->requestData();
            }
        });
    QvBaseController::setPushContentObserver(*this, observer);
}

void QvOrderListViewController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    if (auto observer = QvBaseController::pushContentObserver(*this)) {
        NSNotificationCenter::defaultCenter().removeObserver(observer);
        QvBaseController::setPushContentObserver(*this, nullptr);
    }
}

void QvOrderListViewController::loadingData()
{
    std::weak_ptr<QvOrderListViewController> weakScreen = weakSelf<QvOrderListViewController>();
    // Runs after kLoadingDelay (0.1 s) and does nothing if the screen is gone by then.
    dispatch_after_main(kLoadingDelay, [weakScreen] {
        auto screen = weakScreen.lock();
        if (!screen)
            return;
        screen->m_paging.restart();
        auto table = screen->orderListTable();
        // With a refresh header, the header starts the refresh. Only a table without one gets the
        // request posted directly here.
        if (auto header = table ? refreshHeader(*table) : nullptr)
            header->beginRefreshing();
        else
            screen->requestData();
    });
}

void QvOrderListViewController::emptyViewTapped(const std::shared_ptr<UIGestureRecognizer>&) { loadingData(); }

// --- the request ---

std::string QvOrderListViewController::requestPath(std::int32_t orderType)
{
    // Categories 1 and 2 share one path. Any other value, such as 0 for a search or an unknown 7,
    // is sent to the search path.
    switch (orderType) {
    case 1:
    case 2:
        return QvInterfacePath::kPostAndPickUpOrders;
    case 3:
        return QvInterfacePath::kQuickPassOrders;
    case 4:
        return QvInterfacePath::kRechargeOrders;
    default:
        return QvInterfacePath::kSearchOrders;
    }
}

nlohmann::json QvOrderListViewController::requestBody() const
{
    // The keyword is always sent, as an empty string when absent. After a first reply of 10 rows,
    // a load-more sends startIdx 10.
    return {
        { "startIdx", m_paging.currentIndex() },
        { "pageSize", kPageSize },
        { "pageType", m_pageType },
        { "postType", m_postType },
        { "storeId", m_storeId },
        { "keyword", m_keyword && !m_keyword->empty() ? *m_keyword : std::string {} },
    };
}

void QvOrderListViewController::requestData()
{
    auto screen = self<QvOrderListViewController>();
    // `asked` records which page this request is for. Every reply handler checks its outcome
    // against it.
    const auto asked = m_paging.ask();
    QvScreenRequest(screen, requestPath(m_orderType), requestBody(), {
        .always = [screen] { screen->endRefreshing(); },
        .success = [screen, asked](const QvResponse& response) {
            auto page = std::dynamic_pointer_cast<OrderListModel>(response.result);
            if (!page) {
                logVerbose("order list reply without its model");
                // A malformed reply hides the rows only if no later request has superseded this
                // one.
                if (screen->m_paging.isCurrent(asked))
                    screen->showRows(false);
                return;
            }
            screen->showPage(asked, *page);
        },
        // Loaded rows stay in `orders`, hidden; paging stays where it was. A request that was
        // superseded meanwhile has nothing to say about the rows.
        .failure = [screen, asked] {
            if (screen->m_paging.isCurrent(asked))
                screen->showRows(false);
        },
    });
}

void QvOrderListViewController::endRefreshing()
{
    if (auto table = orderListTable())
        QvPagedTable::endRefreshing(*table);
}

void QvOrderListViewController::showPage(const QvPagedTable::Paging::Page& asked, const OrderListModel& page)
{
    // A reply without a list changes no rows, not even on a refresh.
    if (!m_paging.takeRows(asked, page.list(), [this] { setOrders({}); }, [this](const auto& rows) { appendOrders(rows); })) {
        logVerbose("order list page from {} dropped: a later request superseded it", asked.startIndex);
        return;
    }
    if (auto table = orderListTable())
        QvPagedTable::showMore(*table, page.hasMore());
    // The table shows as long as any row is held, even if this page added none.
    showRows(!m_orders.empty());
}

void QvOrderListViewController::showRows(bool rows)
{
    // The table and the empty view are always set to opposite visibility.
    if (auto table = orderListTable())
        table->setHidden(!rows);
    if (auto empty = emptyView())
        empty->setHidden(rows);
}

// --- rows ---

void QvOrderListViewController::setOrders(std::vector<std::shared_ptr<OrderListItemModel>> orders)
{
    // Both vectors are cleared before appending, so every flag is recomputed from the new rows.
    m_orders.clear();
    m_pickUpRows.clear();
    appendOrders(orders);
}

void QvOrderListViewController::appendOrders(const std::vector<std::shared_ptr<OrderListItemModel>>& rows)
{
    m_orders.insert(m_orders.end(), rows.begin(), rows.end());
    // A null row gets the flag false, which keeps both vectors the same length.
    for (const auto& item : rows)
        m_pickUpRows.push_back(item && isPickUpRow(*item));
}

bool QvOrderListViewController::isPickUpRow(const OrderListItemModel& item)
{
    const auto& orderPost = item.orderPost();
    const auto& order = item.order();
    // Both conditions are needed. A row with a pickup code but another status, or the right status
    // with an empty code, is an ordinary row.
    return orderPost && orderPost->starPickUpCode() && !orderPost->starPickUpCode()->empty()
        && QvCodeValue(order ? order->orderStatus() : std::nullopt) == QvOrderStatus::AwaitingReceipt;
}

std::optional<std::string> QvOrderListViewController::segueIdentifierForRow(const OrderListItemModel& item) const
{
    // The list's own category decides first; only 0 or an unlisted value reads the row's record.
    switch (m_orderType) {
    case 1:
    case 2:
        return "DeliveryOrder";
    case 3:
        return "QuickPayOrder";
    case 4:
        return "TransCharge";
    default:
        break;
    }
    // A search result list mixes the kinds: the order record's own type, numbered as the
    // service numbers it (1 express or pickup, 2 quick-pay, 5 recharge), names the screen.
    const auto& order = item.order();
    switch (QvCodeValue(order ? order->orderType() : std::nullopt)) {
    case 1:
        return "DeliveryOrder";
    case 2:
        return "QuickPayOrder";
    case 5:
        return "TransCharge";
    default:
        // Other record types open nothing; didSelectRowAtIndexPath logs the row and stays on the
        // list.
        return std::nullopt;
    }
}

long QvOrderListViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(m_orders.size());
}

std::shared_ptr<UITableViewCell> QvOrderListViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto& item = m_orders.at(static_cast<std::size_t>(indexPath.row));
    // The prototype follows the same flag as heightForRowAtIndexPath, so a pickup cell always gets
    // the pickup height.
    const char* identifier = m_pickUpRows.at(static_cast<std::size_t>(indexPath.row)) ? kPickUpCellIdentifier : kCellIdentifier;
    auto cell = std::dynamic_pointer_cast<OrderListTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    // Without the prototype, the error is reported and a plain, unconfigured cell is returned so
    // the table still gets a cell.
    if (!cell) {
        reportProgrammingError(std::string("QvOrderListViewController: no OrderListTableViewCell prototype for ") + identifier);
        return UITableViewCell::initWithStyle<OrderListTableViewCell>(UITableViewCellStyleDefault, identifier);
    }
    // Only page type 0 unhides the status label; other page types keep whatever the dequeued cell
    // had.
    if (m_pageType == 0) {
        if (auto status = cell->statusLable())
            status->setHidden(false);
    }
    // A null row leaves the dequeued cell as it came.
    if (item)
        cell->configCell(*item);
    return cell;
}

std::optional<CGFloat> QvOrderListViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // 100 points for a pickup row, 80 for others, read from the stored flag rather than the
    // record.
    return m_pickUpRows.at(static_cast<std::size_t>(indexPath.row)) ? kPickUpRowHeight : kRowHeight;
}

void QvOrderListViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Taps on an index outside the rows, or on a null row, are ignored.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_orders.size() || !m_orders[indexPath.row])
        return;
    auto identifier = segueIdentifierForRow(*m_orders[indexPath.row]);
    if (!identifier) {
        logVerbose("order list row {} names no detail screen", indexPath.row);
        return;
    }
    // The index path is the sender, which prepareForSegue reads back to find the row.
    performSegueWithIdentifier(*identifier, indexPath);
}

void QvOrderListViewController::prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any& sender)
{
    auto* indexPath = std::any_cast<NSIndexPath>(&sender);
    auto destination = segue->destinationViewController();
    // A sender of another type or an index no longer among the rows sets nothing on the
    // destination.
    if (!indexPath || !destination || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= m_orders.size())
        return;
    // The value is a std::shared_ptr<OrderListItemModel>, the type the detail screen's "itemModel"
    // key accepts.
    destination->setValueForKey("itemModel", m_orders[static_cast<std::size_t>(indexPath->row)]);
}
