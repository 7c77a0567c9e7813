/*
 * Keeps the operator's order search history and runs the search screen. searchHistory loads the
 * history from the operator's file into m_history on first use. The table callbacks and both edit
 * methods read the list through it. addSearchHistoryItem and clearSearchHistory change that list,
 * then saveHistory rewrites the file and reloadTable redraws the table. A file that could not be
 * read sets m_unreadFileReason, which stops every later save by this controller. Both a typed
 * search and a tap on a history row go through doSearch, which pushes the order list configured by
 * key.
 */
#include "Home/QvHomePageSearchViewController.h"

#include "AppDelegate.h"
#include "Home/QvHomePageSearchModel.h"
#include "Models/QvModelSignin.h"
#include "QvKit/QvBaseController.h"
#include "QvKit/UITextField+MaxLength.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSNumber.h"
#include "foundation/NSPathUtilities.h"
#include "services/log/LogMacros.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextField.h"

#include <algorithm>

namespace {

// The operator's id in decimal (1001.0 is "1001"), or nothing when the operator has none.
std::optional<std::string> sysUserIdText()
{
    // Each link may be missing: no delegate, no sign-in or no user. Any gap ends as nullopt
    // instead of a null dereference.
    auto delegate = AppDelegate::sharedDelegate();
    auto signin = delegate ? delegate->modelSignin() : nullptr;
    auto user = signin ? signin->sysUser() : nullptr;
    // A user whose sysUserId is empty is treated like no user at all.
    if (!user || !user->sysUserId())
        return std::nullopt;
    return user->sysUserId()->stringValue();
}

} // namespace

std::string QvHomePageSearchViewController::historyFolderPath()
{
    // All operators' files sit in this one folder. searchHistory creates it before the first read.
    return NSCachesDirectoryPath() + "/historyCache";
}

std::string QvHomePageSearchViewController::historyFilePath()
{
    auto id = sysUserIdText();
    // With id 1001 the path ends in "historyCache/1001.ols". Operators without an id all share
    // kNoUserFileName in the same folder.
    return historyFolderPath() + "/" + (id ? *id + ".ols" : std::string(kNoUserFileName));
}

void QvHomePageSearchViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    navigationItem()->setHidesBackButton(true);
    if (m_ibSearchView) {
        // The search view becomes the title view and gets the full bar frame. It is then laid out
        // at once, so its subviews match that frame before the first display.
        navigationItem()->setTitleView(m_ibSearchView);
        m_ibSearchView->setFrame(UINavigationController::navigationBarFrame());
        m_ibSearchView->setNeedsLayout();
        m_ibSearchView->layoutIfNeeded();
    }
    if (auto table = ibTableView())
        table->setKeyboardDismissMode(UIScrollViewKeyboardDismissModeOnDrag);
    if (auto field = ibInputSearch()) {
        UITextFieldMaxLength::setMaxLength(field, kMaxSearchLength);
        field->setPlaceholder("输入关键字搜索");
    }
}

// The returned reference points into m_history's item list and is valid only until the next
// setItems. Callers that change the list copy it first.
const std::vector<std::string>& QvHomePageSearchViewController::searchHistory()
{
    // The file is read at most once per controller: after this block m_history is always set, so
    // later calls go straight to the return.
    if (!m_history) {
        // Created before reading so that a later save has a folder to write into.
        NSFileManager::defaultManager().createDirectoryAtPath(historyFolderPath(), true);
        auto path = historyFilePath();
        if (!sysUserIdText())
            logVerbose("search history of an operator without a sysUserId goes to {}", path);
        // Read only as a regular file within its bound: a device or a FIFO in its place is
        // refused at once (logged) rather than read without end or waited on.
        NSErrorPtr error;
        auto bytes = NSFileManager::defaultManager().contentsAtPath(path, kMaxHistoryFileLength, &error);
        if (bytes)
            m_history = NSKeyedUnarchiver::unarchiveObjectWithData<QvHomePageSearchModel>(*bytes);
        // Cleared before the read so that a reason from an earlier attempt cannot outlive it.
        m_unreadFileReason.reset();
        if (error) {
            // What was not read may hold every text ever searched: it is never written over.
            m_unreadFileReason = error->localizedDescription;
            logVerbose("search history file {} was not read ({}); it is left as it is, and this history is not written to it",
                path, *m_unreadFileReason);
        } else if (!m_history && bytes) {
            // Read, and no history: the next change writes a readable one over it.
            logVerbose("search history file {} is not a readable history; starting empty", path);
        }
    }
    // Whatever the file gave, the history ends non-null with a non-null item list, so
    // dereferencing items() below is valid.
    if (!m_history)
        m_history = std::make_shared<QvHomePageSearchModel>();
    if (!m_history->items())
        m_history->setItems(std::vector<std::string> {});
    return *m_history->items();
}

void QvHomePageSearchViewController::addSearchHistoryItem(const std::string& text)
{
    // A copy, not the reference: the list is edited and then handed back through setItems.
    auto items = searchHistory();
    // Removing every earlier copy keeps each text once. For example, with [b, a, c] and text a,
    // the list becomes [b, c], then [a, b, c].
    items.erase(std::remove(items.begin(), items.end(), text), items.end());
    items.insert(items.begin(), text);
    m_history->setItems(std::move(items));
    saveHistory();
    reloadTable();
}

void QvHomePageSearchViewController::clearSearchHistory()
{
    // Called for its side effect: it makes sure m_history exists, reading the file on first use,
    // before the list is replaced.
    searchHistory();
    m_history->setItems(std::vector<std::string> {});
    saveHistory();
    reloadTable();
}

void QvHomePageSearchViewController::saveHistory()
{
    // The path is worked out again on each save from the current operator id.
    const std::string path = historyFilePath();
    // The in-memory list has already changed and still shows in the table; only the file is
    // skipped.
    if (m_unreadFileReason) {
        logVerbose("search history not written to {}: the file there was not read ({}) and is left as it is", path, *m_unreadFileReason);
        return;
    }
    // A process ended during an earlier write leaves that write's temporary file behind; one
    // whose writer is still there (another instance on the same folder) is left to it.
    if (int stale = NSFileManager::defaultManager().removeStaleTemporaryFiles(path))
        logVerbose("removed {} stale temporary files of the search history {}", stale, path);
    // Written whole or not at all: a failed write (a full disk) leaves the file as it was.
    NSErrorPtr error;
    auto data = NSKeyedArchiver::archivedDataWithRootObject(m_history);
    // When archiving fails, error stays empty, which selects the second message.
    if (!data || !NSFileManager::defaultManager().createFileAtPath(path, *data, std::nullopt, &error))
        logVerbose("search history not written to {}: {}; the file keeps what it held", path,
            error ? error->localizedDescription : std::string("the history could not be archived"));
}

void QvHomePageSearchViewController::reloadTable()
{
    if (auto table = ibTableView())
        table->reloadData();
}

void QvHomePageSearchViewController::doSearch(const std::string& text)
{
    auto storyboard = UIStoryboard::storyboardWithName("Order");
    auto list = storyboard ? storyboard->instantiateViewControllerWithIdentifier("OrderEntry") : nullptr;
    // If the storyboard or its scene cannot be made, nothing opens; actionSearchOK has already put
    // the text in the history.
    if (!list)
        return;
    // Only pageType, postType and keyword are set here; a home page menu tap also sets orderType.
    list->setValueForKey("pageType", NSNumber(0));
    list->setValueForKey("postType", NSNumber(0));
    list->setValueForKey("keyword", text);
    if (auto navigation = navigationController())
        navigation->pushViewController(list, true);
}

void QvHomePageSearchViewController::actionSearchOK(const std::shared_ptr<UIControl>&)
{
    auto field = ibInputSearch();
    // A missing field counts as empty input and only shows the toast.
    std::string text = field ? field->text() : std::string {};
    if (text.empty()) {
        QvBaseController::toast(*this, "请输入搜索内容");
        return;
    }
    // The history is updated and the field cleared before the push, so coming back shows the text
    // at the top and an empty field.
    addSearchHistoryItem(text);
    if (field)
        field->setText("");
    doSearch(text);
}

void QvHomePageSearchViewController::actionSearchCancel(const std::shared_ptr<UIControl>&)
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void QvHomePageSearchViewController::actionClearHistory(const std::shared_ptr<UIControl>&)
{
    clearSearchHistory();
}

long QvHomePageSearchViewController::numberOfRowsInSection(UITableView&, long)
{
    // Asking for the count may cause the first file load.
    return static_cast<long>(searchHistory().size());
}

std::shared_ptr<UITableViewCell> QvHomePageSearchViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("cell");
    // When no cell is registered under "cell", a new default-style cell is made.
    if (!cell)
        cell = UITableViewCell::initWithStyle(UITableViewCellStyleDefault, "cell");
    const auto& items = searchHistory();
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the list shows empty text instead of indexing out of range.
    cell->textLabel()->setText(row < items.size() ? items[row] : std::string {});
    return cell;
}

std::optional<std::string> QvHomePageSearchViewController::titleForHeaderInSection(UITableView&, long)
{
    // When the history is empty, both the header title and the footer disappear.
    if (searchHistory().empty())
        return std::nullopt;
    return std::string("搜索历史");
}

std::shared_ptr<UIView> QvHomePageSearchViewController::viewForFooterInSection(UITableView& tableView, long)
{
    if (searchHistory().empty())
        return nullptr;
    // The footer is the table's "footer" cell prototype, dequeued and returned as a plain view.
    return tableView.dequeueReusableCellWithIdentifier("footer");
}

void QvHomePageSearchViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto& items = searchHistory();
    auto row = static_cast<std::size_t>(indexPath.row);
    // Rows outside the list do nothing; the negative check runs first, before the cast row is
    // used.
    if (indexPath.row < 0 || row >= items.size())
        return;
    // A copy: the search must not see the list change under it.
    std::string text = items[row];
    doSearch(text);
}
