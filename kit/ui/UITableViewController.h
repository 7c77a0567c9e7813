#pragma once
// A screen whose view is a table, and which is that table's data source and delegate. A
// storyboard's view builder gets the table as the root view. Its table starts with no sections
// of rows: a subclass answers the data source.

#include "ui/UITableView.h"
#include "ui/UIViewController.h"

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::string className() const override { return "UITableViewController"; }

    // The view, loaded on first use.
    std::shared_ptr<UITableView> tableView();

    long numberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return nullptr; }

    void loadView() override;

protected:
    friend class UIViewController;
    // initWithStyle:
    explicit UITableViewController(UITableViewStyle style = UITableViewStylePlain)
        : m_style(style)
    {
    }

private:
    UITableViewStyle m_style;
};
