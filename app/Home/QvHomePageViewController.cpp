/*
 * Builds and runs the home page's collection view. Section 0 is the merchant cell, followed by one
 * section for each menu group that is not empty. buildSectionItems turns kMenu, filtered by the
 * sign-in's menu list, into section items padded with blanks to full rows. requestMainPageInfo
 * posts the menu list, and its reply goes through dataChangeMainPageInfo, which writes the counts
 * onto those items and reloads the view. The refresh header is started in viewDidLoad and
 * viewWillAppear and by the "order" notification, and its block makes the request. A tap maps the
 * item's tag back to its kMenu entry to configure the order list.
 */
#include "Home/QvHomePageViewController.h"

#include "AppDelegate.h"
#include "Home/QvHomePageBtnItem.h"
#include "Home/QvHomePageButtonCell.h"
#include "Home/QvHomePageMerchant.h"
#include "Home/QvHomePageSection.h"
#include "Home/QvHomePageSectionItem.h"
#include "Home/QvModelMainPageInfo.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvInterfacePaths.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvBaseController.h"
#include "QvKit/UIImageView+ImageCache.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "services/log/LogMacros.h"
#include "services/refresh/RefreshNormalHeader.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIStoryboard.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr const char* kMainPageInfoPath = QvInterfacePath::kMainPageInfo;

enum class MenuSection { Pending, All };

// The whole vocabulary of the home page: a category per menu id, the section it joins, and what
// a tap sets on the order list.
struct MenuEntry {
    std::int64_t tag;
    const char* name;
    const char* image;
    MenuSection section;
    int orderType;
    int pageType;
    int postType;
};

// The order of entries sets the order of cells within each section. Tags must be unique, because
// menuEntry returns the first match.
constexpr std::array<MenuEntry, 7> kMenu { {
    { 1, "待发货订单", "ic_dfh", MenuSection::Pending, 1, 1, 1 },
    { 2, "待自提订单", "ic_dzt", MenuSection::Pending, 1, 1, 2 },
    { 3, "待充值订单", "ic_dcz", MenuSection::Pending, 4, 1, 0 },
    { 4, "快递订单", "ic_dfh_all", MenuSection::All, 1, 0, 1 },
    { 5, "自提订单", "ic_dzt_all", MenuSection::All, 2, 0, 2 },
    { 6, "转充订单", "ic_dcz_all", MenuSection::All, 4, 0, 0 },
    { 7, "闪付订单", "ic_sf_all", MenuSection::All, 3, 0, 0 },
} };

// Linear search over the table. A tag that no entry has gives null.
const MenuEntry* menuEntry(std::int64_t tag)
{
    for (auto& entry : kMenu) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

// Each element is converted with NSNumber::fromJSON and compared as an NSNumber; elements that
// give nothing are skipped. A missing list, or one that is not an array, matches no tag.
bool menuListContains(const std::optional<nlohmann::json>& menuList, std::int64_t id)
{
    if (!menuList || !menuList->is_array())
        return false;
    for (const auto& element : *menuList) {
        auto number = NSNumber::fromJSON(element);
        if (number && *number == NSNumber(id))
            return true;
    }
    return false;
}

// A row holds three cells.
constexpr std::size_t kCellsPerRow = 3;

} // namespace

void QvHomePageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto delegate = AppDelegate::sharedDelegate();
    // Replays a push kept while nobody was signed in; before anything else of this screen.
    if (delegate)
        delegate->handleLoginedAndIntoMainPage();

    // Held for the life of the screen. The menu filter, the request body and the merchant cell all
    // read through this pointer, not through the delegate.
    m_modelSignin = delegate ? delegate->modelSignin() : nullptr;
    navigationItem()->setHidesBackButton(true);

    // Must come after m_modelSignin is set, since it filters by it. Sections are built once here;
    // later only their counts change.
    buildSectionItems();

    auto collection = ibCollection();
    // Without the collection no refresh header is attached, so no counts request is made from here
    // or from viewWillAppear.
    if (!collection) {
        logVerbose("home page without its collection view");
        return;
    }
    // The refresh block captures only a weak pointer, so the block does not keep the screen alive.
    std::weak_ptr<QvHomePageViewController> weakScreen = weakSelf<QvHomePageViewController>();
    auto header = RefreshNormalHeader::headerWithRefreshingBlock([weakScreen] {
        if (auto screen = weakScreen.lock())
            screen->requestMainPageInfo();
    });
    header->lastUpdatedTimeLabel()->setHidden(true);
    setRefreshHeader(*collection, header);
    // Starting the refresh runs the block, which posts the first counts request.
    header->beginRefreshing();
}

void QvHomePageViewController::buildSectionItems()
{
    // Cleared first so that a second call does not append the sections again.
    m_sectionItems.clear();
    auto pending = std::make_shared<QvHomePageSectionItem>();
    pending->setTitle("待处理订单");
    auto all = std::make_shared<QvHomePageSectionItem>();
    all->setTitle("全部订单");

    // A named empty optional gives the reference below something to bind to when there is no
    // sign-in.
    const std::optional<nlohmann::json> none;
    const auto& menuList = m_modelSignin ? m_modelSignin->menuList() : none;
    for (auto& entry : kMenu) {
        if (!menuListContains(menuList, entry.tag))
            continue;
        auto item = std::make_shared<QvHomePageBtnItem>();
        item->setName(std::string(entry.name));
        item->setImage(std::string(entry.image));
        item->setTag(entry.tag);
        (entry.section == MenuSection::Pending ? pending : all)->items().push_back(item);
    }

    // Padding example: a section with 4 entries gets 2 blanks to make 6, which is two full rows.
    // An empty section is dropped, so m_sectionItems holds 0, 1 or 2 sections, pending first.
    for (auto& section : { pending, all }) {
        auto& items = section->items();
        if (items.empty())
            continue;
        while (items.size() % kCellsPerRow != 0)
            items.push_back(QvHomePageBtnItem::blank());
        m_sectionItems.push_back(section);
    }
}

void QvHomePageViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);

    // The observer holds the screen until viewDidDisappear removes it.
    auto screen = self<QvHomePageViewController>();
    auto observer = NSNotificationCenter::defaultCenter().addObserverForName("order", nullptr, NSOperationQueue::mainQueue(),
        [screen](const NSNotification&) {
            auto collection = screen->ibCollection();
            if (auto header = collection ? refreshHeader(*collection) : nullptr)
                header->beginRefreshing();
        });
    // Each appearance registers a new observer, and viewDidDisappear removes the one stored here.
    QvBaseController::setPushContentObserver(*this, observer);

    // While the refresh begun by viewDidLoad is still pending this posts nothing more.
    auto collection = ibCollection();
    if (auto header = collection ? refreshHeader(*collection) : nullptr)
        header->beginRefreshing();
}

void QvHomePageViewController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    if (auto observer = QvBaseController::pushContentObserver(*this))
        NSNotificationCenter::defaultCenter().removeObserver(observer);
}

void QvHomePageViewController::requestMainPageInfo()
{
    // A sign-in without a menu list asks for the counts of no menu.
    nlohmann::json menuList = nlohmann::json::array();
    // A null menu list in the sign-in is also sent as an empty array.
    if (m_modelSignin && m_modelSignin->menuList() && !m_modelSignin->menuList()->is_null())
        menuList = *m_modelSignin->menuList();

    std::weak_ptr<QvHomePageViewController> weakScreen = weakSelf<QvHomePageViewController>();
    // The body is one key, for example {"menuList": [1, 4]}, holding the sign-in's menu ids as
    // they were stored.
    QvNetworking::instance()->POST(kMainPageInfoPath, { { "menuList", menuList } },
        [weakScreen](const std::optional<QvResponse>& response, NSErrorPtr error) {
            auto screen = weakScreen.lock();
            // A reply that arrives after the screen is gone is dropped.
            if (!screen)
                return;
            auto collection = screen->ibCollection();
            // The spinner stops before the usability check, so a failed or rejected reply still
            // ends the pull-down.
            if (auto header = collection ? refreshHeader(*collection) : nullptr)
                header->endRefreshing();
            if (!QvResponseIsUsable(response, error))
                return;
            // The result must already be parsed as QvModelMainPageInfo; any other type is logged
            // and dropped.
            auto info = std::dynamic_pointer_cast<QvModelMainPageInfo>(response->result);
            if (!info) {
                logVerbose("counts reply without its model");
                return;
            }
            screen->dataChangeMainPageInfo(info);
        });
}

void QvHomePageViewController::dataChangeMainPageInfo(const std::shared_ptr<QvModelMainPageInfo>& info)
{
    for (auto& section : m_sectionItems) {
        for (auto& item : section->items()) {
            // Every item, blanks included, is reset to 0 first, so a category missing from the
            // reply shows no stale count.
            item->setNum(0);
            if (!info || !info->menuList())
                continue;
            for (auto& count : *info->menuList()) {
                // The first matching element wins. With elements {menuId 1, count 5} and {menuId
                // 1, count 9}, tag 1 shows 5.
                if (count && count->menuId() == item->tag()) {
                    item->setNum(count->orderCount());
                    break;
                }
            }
        }
    }
    if (auto collection = ibCollection())
        collection->reloadData();
}

long QvHomePageViewController::numberOfSectionsInCollectionView(UICollectionView&)
{
    // One more than the built sections: section 0 is the merchant cell, so section n shows
    // m_sectionItems[n - 1].
    return static_cast<long>(m_sectionItems.size()) + 1;
}

long QvHomePageViewController::numberOfItemsInSection(UICollectionView&, long section)
{
    if (section == 0)
        return 1;
    // A section equal to the size is still valid because of that offset by one.
    if (section < 0 || static_cast<std::size_t>(section) > m_sectionItems.size())
        return 0;
    return static_cast<long>(m_sectionItems[static_cast<std::size_t>(section - 1)]->items().size());
}

std::shared_ptr<UICollectionViewCell> QvHomePageViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
    const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        // Filled on every dequeue, so each reload picks up any change in the sign-in model.
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifier("main", indexPath);
        if (cell)
            fillMerchant(*cell);
        return cell;
    }
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier("cell", indexPath);
    auto button = std::dynamic_pointer_cast<QvHomePageButtonCell>(cell);
    // A cell that is not a QvHomePageButtonCell is returned unfilled.
    if (!button)
        return cell;
    // at() throws on a section or row out of range instead of reading past the end.
    const auto& item = m_sectionItems.at(static_cast<std::size_t>(indexPath.section - 1))->items().at(static_cast<std::size_t>(indexPath.row));
    if (auto label = button->ibName())
        label->setText(item->name().value_or(std::string {}));
    button->setShowNumber(item->num());
    if (auto image = button->ibImage())
        image->setImage(item->image() ? UIImage::imageNamed(*item->image()) : nullptr);
    return cell;
}

void QvHomePageViewController::fillMerchant(UICollectionViewCell& cell) const
{
    auto merchant = dynamic_cast<QvHomePageMerchant*>(&cell);
    if (!merchant)
        return;
    const auto& signin = m_modelSignin;
    auto logo = signin && signin->merchant() ? signin->merchant()->logo() : std::nullopt;
    // The merchant's logo URL, if there is one, goes through the image cache, with the default
    // user image given as the fallback.
    UIImageViewImageCache::cacheImageWithURL(merchant->ibImage(), logo, UIImage::imageNamed("ic_users_default"));

    std::string name;
    // A non-empty fullName wins; otherwise the login name is used, else the text is empty.
    if (auto user = signin ? signin->sysUser() : nullptr) {
        if (user->fullName() && !user->fullName()->empty())
            name = *user->fullName();
        else
            name = user->name().value_or(std::string {});
    }
    if (auto label = merchant->ibName())
        label->setText(name);
    if (auto label = merchant->ibPosition())
        label->setText(signin ? signin->roleName().value_or(std::string {}) : std::string {});

    std::string merchantName;
    // The store takes precedence: a store without a name shows empty text, not the merchant's
    // name.
    if (signin && signin->store())
        merchantName = signin->store()->name().value_or(std::string {});
    else if (signin && signin->merchant())
        merchantName = signin->merchant()->name().value_or(std::string {});
    if (auto label = merchant->ibMerchantName())
        label->setText(merchantName);
}

std::shared_ptr<UICollectionReusableView> QvHomePageViewController::viewForSupplementaryElementOfKind(UICollectionView& collectionView,
    const std::string& kind, const NSIndexPath& indexPath)
{
    // Only menu sections get a header view; section 0 gets none, matching its zero reference size.
    if (kind != UICollectionElementKindSectionHeader || indexPath.section < 1
        || static_cast<std::size_t>(indexPath.section) > m_sectionItems.size())
        return nullptr;
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind(kind, "header", indexPath);
    if (auto header = std::dynamic_pointer_cast<QvHomePageSection>(view)) {
        if (auto label = header->ibLabel())
            label->setText(m_sectionItems[static_cast<std::size_t>(indexPath.section - 1)]->title());
    }
    return view;
}

void QvHomePageViewController::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    if (indexPath.section < 1 || static_cast<std::size_t>(indexPath.section) > m_sectionItems.size())
        return;
    const auto& items = m_sectionItems[static_cast<std::size_t>(indexPath.section - 1)]->items();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= items.size())
        return;
    const auto& item = items[static_cast<std::size_t>(indexPath.row)];

    auto storyboard = UIStoryboard::storyboardWithName("Order");
    auto list = storyboard ? storyboard->instantiateViewControllerWithIdentifier("OrderEntry") : nullptr;
    if (!list)
        return;
    const MenuEntry* entry = menuEntry(item->tag());
    // A blank cell opens nothing.
    if (!entry)
        return;
    list->setValueForKey("orderType", NSNumber(entry->orderType));
    list->setValueForKey("pageType", NSNumber(entry->pageType));
    list->setValueForKey("postType", NSNumber(entry->postType));
    // The title is the item's name, which buildSectionItems took from the same kMenu entry.
    list->setValueForKey("listTitle", item->name().value_or(std::string {}));
    if (auto navigation = navigationController())
        navigation->pushViewController(list, true);
}

std::optional<CGSize> QvHomePageViewController::sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout&,
    const NSIndexPath& indexPath)
{
    CGFloat width = collectionView.frame().width();
    if (indexPath.section == 0)
        return CGSize { width, kMerchantHeight };
    // Menu cells are a third of the width. On a collection 375 points wide each is 125 by
    // kItemHeight, so three fill a row, as the padding expects.
    return CGSize { width / 3, kItemHeight };
}

std::optional<UIEdgeInsets> QvHomePageViewController::insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long section)
{
    if (section == 0)
        return UIEdgeInsets { 0, 0, 0, 0 };
    // Only menu sections get a bottom gap, which separates one section from the next.
    return UIEdgeInsets { 0, 0, kSectionBottomInset, 0 };
}

std::optional<CGSize> QvHomePageViewController::referenceSizeForHeaderInSection(UICollectionView& collectionView,
    UICollectionViewLayout&, long section)
{
    // A zero header size for the merchant section keeps the layout from reserving room where no
    // header view is returned.
    if (section == 0)
        return CGSize { 0, 0 };
    return CGSize { collectionView.frame().width(), kSectionHeaderHeight };
}
