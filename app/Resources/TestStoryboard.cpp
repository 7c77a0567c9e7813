/*
 * Registers the storyboard "Test" and builds its five scenes in code rather than from a file. Each
 * scene pairs a screen type with a build function that gets the screen and its root view. The
 * builders whiten the root, place views under the navigation bar, tag them with accessibility
 * identifiers and hand them to the screen's outlet setters. TestMain gets one tab view that fills
 * the rest of the screen; TestMisc gets a scroll area with an image, text and three buttons, with
 * a second tab view below it. The other three scenes are plain pages that show only their name.
 */
#include "Resources/Storyboards.h"

#include "QvKit/QvTabView.h"
#include "Test/TestMainViewController.h"
#include "Test/TestMiscViewController.h"

#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIScrollView.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITextView.h"

namespace {

// A namespace-scope constant, so it is built with the program's static objects; it pairs the name
// "Test" with defineTestStoryboard.
const UIStoryboardRegistration testStoryboard("Test", defineTestStoryboard);

// Below the navigation bar.
constexpr CGFloat kTop = 64;

// Returns its argument so it could be used inline; every caller here ignores the result.
std::shared_ptr<UIView> whiteRoot(const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(UIColor::whiteColor());
    return root;
}

void buildTestMain(TestMainViewController& screen, const std::shared_ptr<UIView>& root)
{
    screen.setTitle("TestMain");
    whiteRoot(root);
    CGRect bounds = root->bounds();
    // Full width and whatever height is left below kTop: a 320 by 568 root gives a frame at (0,
    // 64) that is 320 by 504.
    auto tab = UIView::make<QvTabView>(CGRectMake(0, kTop, bounds.width(), bounds.height() - kTop));
    tab->setAccessibilityIdentifier("ibTab");
    root->addSubview(tab);
    screen.setIbTab(tab);
}

void buildTestMisc(TestMiscViewController& screen, const std::shared_ptr<UIView>& root)
{
    screen.setTitle("TestMisc");
    whiteRoot(root);
    CGFloat width = root->bounds().width();

    // Taller than itself, so that its end can come into view and start the load-more footer.
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, kTop, width, 300));
    scroll->setAccessibilityIdentifier("ibS");
    // The 600-tall content in a 300-tall frame leaves 300 points of scrolling, and the label at y
    // 556, 44 high, ends exactly at 600.
    scroll->setContentSize({ width, 600 });
    root->addSubview(scroll);
    screen.setIbS(scroll);

    auto image = UIView::make<UIImageView>(CGRectMake(10, 10, 100, 100));
    image->setAccessibilityIdentifier("ibImg");
    scroll->addSubview(image);
    screen.setIbImg(image);

    auto text = UIView::make<UITextView>(CGRectMake(120, 10, width - 130, 100));
    text->setAccessibilityIdentifier("ibTxt");
    scroll->addSubview(text);
    screen.setIbTxt(text);

    // Captures screen and scroll by reference, which holds because it is only called before this
    // function returns; each button fires its action on the screen on touch-up inside.
    auto addButton = [&](const std::string& title, const std::string& identifier, CGRect frame, UIControl::Action action) {
        auto button = UIButton::buttonWithType(UIButtonTypeSystem);
        button->setTitle(title, UIControlStateNormal);
        button->setAccessibilityIdentifier(identifier);
        button->setFrame(frame);
        button->addTarget(screen.self<NSObject>(), std::move(action), UIControlEventTouchUpInside);
        scroll->addSubview(button);
    };
    // One row of buttons at y 120, just under the image and text view, which end at y 110.
    addButton("扫一扫", "zbarButton", CGRectMake(10, 120, 100, 44), UIViewController::action(screen, &TestMiscViewController::zbarClick));
    addButton("btnLogin", "btnLogin", CGRectMake(120, 120, 90, 44), UIViewController::action(screen, &TestMiscViewController::btnLogin));
    addButton("btn1", "btn1", CGRectMake(220, 120, 90, 44), UIViewController::action(screen, &TestMiscViewController::btn1));

    auto bottom = UIView::make<UILabel>(CGRectMake(10, 556, width - 20, 44));
    bottom->setText("— end of the content —");
    scroll->addSubview(bottom);

    // kTop + 310 puts the second tab view 10 points below the scroll view, which ends at kTop +
    // 300.
    auto tab = UIView::make<QvTabView>(CGRectMake(0, kTop + 310, width, 150));
    tab->setAccessibilityIdentifier("ibT");
    root->addSubview(tab);
    screen.setIbT(tab);
}

// A page of the tab view: its name across the top.
std::function<void(UIViewController&, const std::shared_ptr<UIView>&)> page(const std::string& text)
{
    // The name is captured by value, so every page keeps its own copy after page returns.
    return [text](UIViewController&, const std::shared_ptr<UIView>& root) {
        whiteRoot(root);
        auto label = UIView::make<UILabel>(CGRectMake(10, 10, 300, 30));
        label->setText(text);
        root->addSubview(label);
    };
}

} // namespace

// The last three scene names are the ones TestMainViewController's page table asks for, with
// "Test2" serving two pages.
void defineTestStoryboard(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<TestMainViewController>("TestMainViewController", buildTestMain);
    storyboard.scene<TestMiscViewController>("TestMiscViewController", buildTestMisc);
    storyboard.scene<UIViewController>("TestNet", page("TestNet page"));
    storyboard.scene<UIViewController>("Test2", page("Test2 page"));
    storyboard.scene<UIViewController>("Test1", page("Test1 page"));
}
