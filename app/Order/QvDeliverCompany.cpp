/*
 * Drives the express-company chooser. viewDidLoad adds the paging controls bound to m_paging and,
 * after kFirstLoadDelay, starts a pull-down refresh. requestData posts the express-list request,
 * and its reply's rows go through m_paging, which replaces or extends m_companys. The data-source
 * methods read m_companys, and a tap hands the chosen item to the weakly held firstViewController.
 */
#include "Order/QvDeliverCompany.h"

#include "Networking/QvInterfacePaths.h"
#include "Order/QvDeliverCompanyItem.h"
#include "Order/QvScreenRequest.h"
#include "Order/QvdeliverCompanyModel.h"
#include "QvKit/QvPagedTable.h"

#include "foundation/RunLoop.h"
#include "services/log/LogMacros.h"
#include "services/refresh/RefreshHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kExpressListPath = QvInterfacePath::kExpressList;
constexpr const char* kCellIdentifier = "Cell";
}

// Only "firstViewController" is handled here; any other key goes to the base class. A value of
// neither accepted pointer type clears the reference, and the key still counts as handled.
bool QvDeliverCompany::setValueForKey(const std::string& key, const std::any& value)
{
    if (key != "firstViewController")
        return UITableViewController::setValueForKey(key, value);
    if (auto* object = std::any_cast<std::shared_ptr<NSObject>>(&value))
        m_firstViewController = *object;
    else if (auto* screen = std::any_cast<std::shared_ptr<UIViewController>>(&value))
        m_firstViewController = *screen;
    else
        m_firstViewController.reset();
    return true;
}

void QvDeliverCompany::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    // Drops rows left from an earlier load before the first reply arrives.
    m_companys.clear();

    // The controls live in the table this screen owns: they refer to the screen weakly.
    std::weak_ptr<QvDeliverCompany> weakScreen = weakSelf<QvDeliverCompany>();
    QvPagedTable::addControls(*tableView(), weakScreen, &QvDeliverCompany::m_paging);

    // The delayed block holds only a weak reference, so a screen that is gone within the delay is
    // not kept alive and no refresh starts.
    dispatch_after_main(kFirstLoadDelay, [weakScreen] {
        auto screen = weakScreen.lock();
        if (auto header = screen ? refreshHeader(*screen->tableView()) : nullptr)
            header->beginRefreshing();
    });
}

void QvDeliverCompany::requestData()
{
    auto screen = self<QvDeliverCompany>();
    // The request carries no paging keys; what it asked for only decides how its reply is taken.
    const auto asked = m_paging.ask();
    QvScreenRequest(screen, kExpressListPath, nlohmann::json::object(), {
        .always = [screen] { QvPagedTable::endRefreshing(*screen->tableView()); },
        .success = [screen, asked](const QvResponse& response) {
            auto model = std::dynamic_pointer_cast<QvdeliverCompanyModel>(response.result);
            // A reply whose result is not a QvdeliverCompanyModel leaves the rows and the
            // load-more state unchanged.
            if (!model) {
                logVerbose("express list reply without its model");
                return;
            }
            auto& companys = screen->m_companys;
            // The clear block and the append block are handed to m_paging, which picks from asked
            // whether the reply replaces or extends m_companys. A false return also skips
            // showMore.
            if (!screen->m_paging.takeRows(asked, model->list(), [&] { companys.clear(); },
                    [&](const auto& rows) { companys.insert(companys.end(), rows.begin(), rows.end()); })) {
                logVerbose("express list reply dropped: a later request superseded it");
                return;
            }
            // Load-more stays offered only while the reply's hasMore is true.
            QvPagedTable::showMore(*screen->tableView(), model->hasMore());
        },
    });
}

long QvDeliverCompany::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(m_companys.size());
}

std::shared_ptr<UITableViewCell> QvDeliverCompany::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = UITableViewCell::initWithStyle(UITableViewCellStyleDefault, kCellIdentifier);
    // at() throws on a row past the end instead of reading out of range; a null company shows as
    // an empty row.
    const auto& company = m_companys.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(company ? company->name().value_or(std::string {}) : std::string {});
    return cell;
}

void QvDeliverCompany::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A row outside m_companys, negative included, is ignored: no hand-over and no pop.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_companys.size())
        return;
    // With no first screen left, nothing is handed over, but the chooser still pops.
    if (auto first = firstViewController())
        first->setValueForKey("expressCompany", m_companys[static_cast<std::size_t>(indexPath.row)]);
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
