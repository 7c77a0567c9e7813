/*
 * Defines the order-search scene. buildSearch makes a search bar holding a field plus search and
 * cancel buttons, and hands it to the screen rather than adding it to the root view. It then adds
 * a history table whose data source and delegate are the screen, pinned below the bars. It also
 * registers a factory for footer cells carrying the clear-history button. defineSearchScenes
 * registers the scene with a plain "cell" prototype.
 */
#include "Resources/SceneViews.h"
#include "Resources/Storyboards.h"

#include "Home/QvHomePageSearchViewController.h"

#include "ui/ConstraintMaker.h"
#include "ui/UIButton.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextField.h"

namespace {

constexpr CGFloat kSearchWidth = 320;
constexpr CGFloat kSearchBarHeight = UINavigationController::kNavigationBarHeight;
constexpr CGFloat kSearchTop = UINavigationController::kStatusBarHeight + kSearchBarHeight;
constexpr const char* kFooterIdentifier = "footer";

// The search bar (field, search and cancel) goes to the navigation bar when the view loads; the
// history table fills the screen below the bar. The footer of the history carries the control
// that clears it.
void buildSearch(QvHomePageSearchViewController& screen, const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(UIColor::whiteColor());

    // Never added to root; only handed to the screen.
    auto bar = UIView::make<UIView>(CGRectMake(0, 0, kSearchWidth, kSearchBarHeight));
    auto field = UIView::make<UITextField>(CGRectMake(8, 7, 196, 30));
    field->setAccessibilityIdentifier("ibInputSearch");
    bar->addSubview(field);
    screen.setIbInputSearch(field);
    addActionButton(screen, bar, "搜索", "actionSearchOK", CGRectMake(208, 7, 52, 30),
        UIViewController::action(screen, &QvHomePageSearchViewController::actionSearchOK));
    addActionButton(screen, bar, "取消", "actionSearchCancel", CGRectMake(262, 7, 52, 30),
        UIViewController::action(screen, &QvHomePageSearchViewController::actionSearchCancel));
    screen.setIbSearchView(bar);

    auto table = UITableView::initWithFrame(root->bounds());
    table->setAccessibilityIdentifier("ibTableView");
    auto self = screen.self<QvHomePageSearchViewController>();
    table->setDataSource(self);
    table->setDelegate(self);
    root->addSubview(table);
    // Pinned to every root edge, with the top inset by kSearchTop so the rows start below the
    // status and navigation bars.
    table->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root).insets({ kSearchTop, 0, 0, 0 }); });
    screen.setIbTableView(table);

    // The factory captures only a weak reference, so it does not keep the screen alive.
    std::weak_ptr<QvHomePageSearchViewController> weakScreen = self;
    table->reuseQueue().registerFactory(UIReuseQueue::cellKind, kFooterIdentifier, [weakScreen]() -> std::shared_ptr<UIView> {
        auto footer = UITableViewCell::initWithStyle(UITableViewCellStyleDefault, kFooterIdentifier);
        auto screen = weakScreen.lock();
        // Once the screen is gone, the footer comes back without its button.
        if (!screen)
            return footer;
        // Centred: x = (320 - 160) / 2 = 80.
        addActionButton(*screen, footer->contentView(), "清空搜索历史", "actionClearHistory", CGRectMake((kSearchWidth - 160) / 2, 7, 160, 30),
            UIViewController::action(*screen, &QvHomePageSearchViewController::actionClearHistory));
        return footer;
    });
}

} // namespace

void defineSearchScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<QvHomePageSearchViewController>("QvHomePageSearchViewController", buildSearch)
        .cellPrototype<UITableViewCell>("cell");
}
