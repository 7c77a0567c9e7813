#pragma once
// The order search: a keyword field in the navigation bar, and the operator's search history
// (most recent first) below it. A search, or a tap on a history row, opens the order list
// ("OrderEntry" of "Order") on the results, configured by key: "pageType" and "postType"
// (NSNumber 0) and "keyword" (std::string).
//
// The history lives in the caches folder, "historyCache/<sysUserId>.ols", one file per operator,
// rewritten whole after every change. The file name comes only from the numeric operator id.

#include "ui/UITableView.h"
#include "ui/UIViewController.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QvHomePageSearchModel;
class UIControl;
class UITextField;

class QvHomePageSearchViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::string className() const override { return "QvHomePageSearchViewController"; }

    // Outlets, connected by the storyboard. The search bar view is owned: it lives in the
    // navigation item, not in this screen's view.
    const std::shared_ptr<UIView>& ibSearchView() const { return m_ibSearchView; }
    void setIbSearchView(std::shared_ptr<UIView> view) { m_ibSearchView = std::move(view); }
    std::shared_ptr<UITextField> ibInputSearch() const { return m_ibInputSearch.lock(); }
    void setIbInputSearch(const std::shared_ptr<UITextField>& field) { m_ibInputSearch = field; }
    std::shared_ptr<UITableView> ibTableView() const { return m_ibTableView.lock(); }
    void setIbTableView(const std::shared_ptr<UITableView>& table) { m_ibTableView = table; }

    // Absent until first use.
    const std::shared_ptr<QvHomePageSearchModel>& history() const { return m_history; }

    void viewDidLoad() override;

    // The history's texts, loaded from the operator's file on first use.
    const std::vector<std::string>& searchHistory();
    // Moves or adds the text to the front and saves the history.
    void addSearchHistoryItem(const std::string& text);
    // Empties the history and saves it.
    void clearSearchHistory();
    // Opens the order list on the results for the text.
    void doSearch(const std::string& text);

    // Actions of the storyboard's controls.
    void actionSearchOK(const std::shared_ptr<UIControl>& sender);
    void actionSearchCancel(const std::shared_ptr<UIControl>& sender);
    void actionClearHistory(const std::shared_ptr<UIControl>& sender);

    // UITableViewDataSource, UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The operator's history file: caches folder, "historyCache", "<sysUserId>.ols" with the id
    // in decimal. An operator without an id gets kNoUserFileName.
    static std::string historyFolderPath();
    static std::string historyFilePath();
    static constexpr const char* kNoUserFileName = "unknown.ols";
    static constexpr std::uint64_t kMaxSearchLength = 32;
    // A history file longer than this is not read (logged) and is never written over. There is
    // no limit on the number of texts: 16 MiB holds 125,000 texts of 32 Chinese characters
    // (9.1 MB), read in about a second (bench/search_history_bench.cpp).
    static constexpr std::size_t kMaxHistoryFileLength = 16u << 20;

protected:
    friend class UIViewController;
    QvHomePageSearchViewController() = default;

private:
    void saveHistory();
    void reloadTable();

    std::shared_ptr<UIView> m_ibSearchView;
    std::weak_ptr<UITextField> m_ibInputSearch;
    std::weak_ptr<UITableView> m_ibTableView;
    std::shared_ptr<QvHomePageSearchModel> m_history;
    // Why the history file there was not read: it is then never written over.
    std::optional<std::string> m_unreadFileReason;
};
