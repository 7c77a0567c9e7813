#pragma once
// The express-company chooser: the merchant's companies, loaded 0.1 s after the view loads and
// again by pull-down (which replaces the rows) or load-more (which appends them; offered while
// the last reply said more follow). A tap hands the company to `firstViewController` as
// "expressCompany" and pops. The ship screen opens it by a segue and hands itself over as
// "firstViewController". A reply is taken as what its request asked for, as the order list's
// (QvPagedTable::Paging): one superseded by a later pull-down changes nothing.

#include "QvKit/QvPagedTable.h"

#include "ui/UITableViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

class QvDeliverCompanyItem;

class QvDeliverCompany : public UITableViewController {
public:
    std::string className() const override { return "QvDeliverCompany"; }

    const std::vector<std::shared_ptr<QvDeliverCompanyItem>>& companys() const { return m_companys; }
    // How many companies have arrived since the last pull-down; 0 makes the next reply replace the rows.
    std::int64_t currentIndex() const { return m_paging.currentIndex(); }
    std::shared_ptr<NSObject> firstViewController() const { return m_firstViewController.lock(); }
    void setFirstViewController(const std::shared_ptr<NSObject>& screen) { m_firstViewController = screen; }

    // "firstViewController" (std::shared_ptr<NSObject> or std::shared_ptr<UIViewController>), held weakly.
    bool setValueForKey(const std::string& key, const std::any& value) override;

    void viewDidLoad() override;
    void requestData();

    // UITableViewDataSource, UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The pause between the view's loading and the first load.
    static constexpr double kFirstLoadDelay = 0.1;

protected:
    friend class UIViewController;
    QvDeliverCompany() = default;

private:
    std::vector<std::shared_ptr<QvDeliverCompanyItem>> m_companys;
    QvPagedTable::Paging m_paging;
    std::weak_ptr<NSObject> m_firstViewController;
};
