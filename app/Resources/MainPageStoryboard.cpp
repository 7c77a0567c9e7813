/*
 * Describes the MainPage storyboard in code: the home page scene with its collection view and
 * search button, the prototypes its collection uses (a merchant cell, a button cell and a section
 * header), and the segue to the search screen. Frames are laid out for a 320-point width; only the
 * collection is held by constraints.
 */
#include "Resources/Storyboards.h"

#include "Home/QvHomePageButtonCell.h"
#include "Home/QvHomePageMerchant.h"
#include "Home/QvHomePageSection.h"
#include "Home/QvHomePageViewController.h"

#include "ui/ConstraintMaker.h"
#include "ui/UIButton.h"
#include "ui/UICollectionViewFlowLayout.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIStoryboardDefinition.h"

namespace {

// Links the name "MainPage" to defineMainPageStoryboard, which is declared in the shared
// storyboard header.
const UIStoryboardRegistration mainPageStoryboard("MainPage", defineMainPageStoryboard);

// The prototypes are drawn for the phone's width; the screen sizes the cells.
constexpr CGFloat kWidth = 320;
// About 106.7 points, so three button cells fit across the design width.
constexpr CGFloat kCellWidth = kWidth / 3;

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
    NSTextAlignment alignment = NSTextAlignmentCenter)
{
    auto label = UIView::make<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextAlignment(alignment);
    parent->addSubview(label);
    return label;
}

// The collection fills the screen (the home page hides the navigation bar); the search button
// floats over the merchant header's top right corner.
void buildHomePage(QvHomePageViewController& screen, const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(UIColor::whiteColor());

    auto layout = UICollectionViewFlowLayout::make();
    // Zero spacing puts cells that together span the width edge to edge, with no gaps.
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto collection = UICollectionView::initWithFrame(root->bounds(), layout);
    collection->setAccessibilityIdentifier("ibCollection");
    collection->setBackgroundColor(UIColor::whiteColor());
    auto self = screen.self<QvHomePageViewController>();
    // The screen is its collection's data source and delegate, passed as the shared pointer self.
    collection->setDataSource(self);
    collection->setDelegate(self);
    root->addSubview(collection);
    collection->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    screen.setIbCollection(collection);

    auto search = UIButton::buttonWithType(UIButtonTypeSystem);
    search->setTitle("搜索", UIControlStateNormal);
    search->setAccessibilityIdentifier("searchButton");
    // x = 320 - 64 = 256; with a width of 56 the button ends 8 points from the right edge.
    search->setFrame(CGRectMake(kWidth - 64, 24, 56, 30));
    // A weak capture keeps the button's action from holding the screen alive; once the screen is
    // gone, a tap does nothing.
    std::weak_ptr<QvHomePageViewController> weakScreen = self;
    search->addTarget(self, [weakScreen](const std::shared_ptr<UIControl>& sender) {
        if (auto home = weakScreen.lock())
            home->performSegueWithIdentifier("ToSearch", sender);
    },
        UIControlEventTouchUpInside);
    root->addSubview(search);
}

void layoutMerchant(QvHomePageMerchant& cell)
{
    auto content = cell.contentView();
    // Centred: (320 - 80) / 2 = 120, showing the default user picture.
    auto image = UIView::make<UIImageView>(CGRectMake((kWidth - 80) / 2, 24, 80, 80));
    image->setImage(UIImage::imageNamed("ic_users_default"));
    content->addSubview(image);
    cell.setIbImage(image);
    // Name, position and merchant name stack at 116, 144 and 172, each full width and centred.
    cell.setIbName(addLabel(content, CGRectMake(0, 116, kWidth, 24), 18));
    cell.setIbPosition(addLabel(content, CGRectMake(0, 144, kWidth, 20), 14));
    cell.setIbMerchantName(addLabel(content, CGRectMake(0, 172, kWidth, 24), 16));
}

void layoutButtonCell(QvHomePageButtonCell& cell)
{
    auto content = cell.contentView();
    // Centred in its third of the width: (106.7 - 36) / 2 ≈ 35.3.
    auto image = UIView::make<UIImageView>(CGRectMake((kCellWidth - 36) / 2, 8, 36, 36));
    content->addSubview(image);
    cell.setIbImage(image);
    cell.setIbName(addLabel(content, CGRectMake(0, 48, kCellWidth, 20), 14));

    // A badge to the right of the cell's centre at x ≈ 53.3 + 14 = 67.3; a radius of 9 on an
    // 18-point height rounds its ends fully. It starts hidden.
    auto panel = UIView::make<UIView>(CGRectMake(kCellWidth / 2 + 14, 8, 36, 18));
    panel->setBackgroundColor(UIColor::redColor());
    panel->layer().cornerRadius = 9;
    panel->setHidden(true);
    content->addSubview(panel);
    cell.setIbNumberPanel(panel);
    // The number label fills the badge, white on red.
    auto number = addLabel(panel, CGRectMake(0, 0, 36, 18), 11);
    number->setTextColor(UIColor::whiteColor());
    cell.setIbNumber(number);
}

void layoutSection(QvHomePageSection& header)
{
    header.setBackgroundColor(UIColor::rgb(242, 242, 242));
    // Left-aligned, 15 points in from each side of the 320-point width.
    header.setIbLabel(addLabel(header.self<UIView>(), CGRectMake(15, 9, kWidth - 30, 24), 15, NSTextAlignmentLeft));
}

} // namespace

void defineMainPageStoryboard(UIStoryboardDefinition& storyboard)
{
    // "main", "cell" and "header" are the identifiers the prototypes are registered under;
    // "ToSearch" is the segue the search button performs.
    storyboard.scene<QvHomePageViewController>("QvHomePageViewController", buildHomePage)
        .cellPrototype<QvHomePageMerchant>("main", layoutMerchant)
        .cellPrototype<QvHomePageButtonCell>("cell", layoutButtonCell)
        .supplementaryViewPrototype<QvHomePageSection>(UICollectionElementKindSectionHeader, "header", layoutSection)
        .segue("ToSearch", "QvHomePageSearchViewController");
    // More scenes go into this same storyboard definition.
    defineSearchScenes(storyboard);
}
