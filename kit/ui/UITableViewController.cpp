/*
 * Loads the controller's view as a table sized to the main screen, with the controller as its data
 * source and delegate.
 */
#include "ui/UITableViewController.h"

#include "ui/UIScreen.h"

// Gives nullptr if the view is not a UITableView.
std::shared_ptr<UITableView> UITableViewController::tableView() { return std::dynamic_pointer_cast<UITableView>(view()); }

void UITableViewController::loadView()
{
    auto table = UITableView::initWithFrame(UIScreen::mainScreen().bounds(), m_style);
    table->setDataSource(self<UITableViewController>());
    table->setDelegate(self<UITableViewController>());
    setView(table);
    // The view builder runs after the wiring, so it sees a table that is ready.
    if (viewBuilder())
        viewBuilder()(*this, table);
}
