/*
 * Tests storyboards: a static registration defines the scenes of "ControllersTest" and their
 * segues, and UIStoryboard looks them up by name. Scenes are built lazily when a view loads, then
 * wired to outlets and actions. Segues call the source's prepareForSegue before the destination is
 * pushed or presented. Unknown names, segue identifiers and keys go to the fixture's captured
 * programming errors.
 */
#include "ControllerTesting.h"

#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UIView.h"

#include <any>

namespace {

class DetailScreen : public UIViewController {
public:
    std::string className() const override { return "DetailScreen"; }
    // Accepts only "itemModel", which must hold a std::string. Every other key goes to the base
    // class, which for "url" returns false and reports an error naming the key and "DetailScreen".
    bool setValueForKey(const std::string& key, const std::any& value) override
    {
        if (key == "itemModel") {
            itemModel = std::any_cast<std::string>(value);
            return true;
        }
        return UIViewController::setValueForKey(key, value);
    }
    // Stays empty until a segue's prepare step sets it, so the tests can tell "never prepared"
    // from a prepared value.
    std::optional<std::string> itemModel;
};

class ListScreen : public UIViewController {
public:
    std::string className() const override { return "ListScreen"; }

    // Outlet and action, connected by the scene's builder.
    std::weak_ptr<UILabel> statusLable;
    void actionRefresh(const std::shared_ptr<UIControl>&) { ++refreshes; }

    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const std::any& sender) override
    {
        auto destination = segue->destinationViewController();
        preparedIdentifier = segue->identifier();
        preparedSource = segue->sourceViewController();
        // Records whether the destination already has a navigation controller or presenter while
        // prepare runs. The segue test expects false, showing that prepare comes before the
        // destination is shown.
        destinationWasShown = destination->navigationController() || destination->presentingViewController();
        preparedRow = std::any_cast<int>(sender);
        // Passes the int sender on as "row N", e.g. sender 3 gives "row 3", which the test reads
        // back from the destination.
        destination->setValueForKey("itemModel", std::string("row ") + std::to_string(preparedRow));
    }

    int refreshes { 0 };
    std::string preparedIdentifier;
    std::weak_ptr<UIViewController> preparedSource;
    // Starts as true so that the segue test only passes if prepareForSegue actually ran and set
    // it.
    bool destinationWasShown { true };
    // -1 marks that no segue was prepared; the missing-segue test checks that it stays at -1.
    int preparedRow { -1 };
};

// Registers at static initialisation, so storyboardWithName("ControllersTest", ...) can find it
// when the fixture is built.
const UIStoryboardRegistration testStoryboard("ControllersTest", [](UIStoryboardDefinition& storyboard) {
    storyboard.scene<UINavigationController>("Navigation");
    // The builder runs when a ListScreen's view loads; the wiring test shows the outlet is still
    // empty before that.
    storyboard.scene<ListScreen>("List", [](ListScreen& list, const std::shared_ptr<UIView>& root) {
        auto status = UIView::make<UILabel>();
        root->addSubview(status);
        list.statusLable = status;
        auto refresh = UIButton::buttonWithType(UIButtonTypeCustom);
        refresh->setAccessibilityIdentifier("refresh");
        root->addSubview(refresh);
        // The wiring test below expects this target not to keep the screen alive once the screen
        // is released.
        refresh->addTarget(list.self<NSObject>(), UIViewController::action(list, &ListScreen::actionRefresh), UIControlEventTouchUpInside);
    })
        .segue("Detail", "Detail")
        .segue("DetailModal", "Detail", UIStoryboardSegueKind::Modal);
    storyboard.scene<DetailScreen>("Detail");
    // instantiateInitialViewController() returns a new instance of this "Navigation" scene.
    storyboard.setInitialScene("Navigation");
});

struct StoryboardTest : ControllerTest {
    std::shared_ptr<UIStoryboard> storyboard = UIStoryboard::storyboardWithName("ControllersTest", nullptr);

    // Each call instantiates a new ListScreen. The cast gives nullptr if the scene produced a
    // different type.
    std::shared_ptr<ListScreen> list() { return std::dynamic_pointer_cast<ListScreen>(storyboard->instantiateViewControllerWithIdentifier("List")); }
};

TEST_F(StoryboardTest, ScenesAreFoundByStoryboardNameAndIdentifier)
{
    ASSERT_TRUE(storyboard);
    EXPECT_EQ(storyboard->name(), "ControllersTest");
    auto first = list();
    auto second = list();
    ASSERT_TRUE(first);
    // Two lookups of the same identifier give two distinct screens rather than a shared one.
    EXPECT_NE(first, second) << "every instantiation makes a new screen";
    EXPECT_EQ(first->storyboard()->name(), "ControllersTest");
    EXPECT_TRUE(std::dynamic_pointer_cast<UINavigationController>(storyboard->instantiateInitialViewController()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoryboardTest, UnknownNamesAndIdentifiersAreReportedAndGiveNothing)
{
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("NoSuchScreen"), nullptr);
    EXPECT_EQ(UIStoryboard::storyboardWithName("NoSuchStoryboard", nullptr), nullptr);
    // Each unknown name reports exactly one error, and the quoted name appears in its message.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'NoSuchScreen'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'NoSuchStoryboard'"), std::string::npos) << errors[1];
}

TEST_F(StoryboardTest, TheSceneBuilderConnectsOutletsAndActionsWhenTheViewLoads)
{
    auto screen = list();
    // The scene builder has not run yet, so the weak outlet points at nothing.
    EXPECT_TRUE(screen->statusLable.expired()) << "nothing is built before the view loads";

    auto root = screen->view();
    auto status = screen->statusLable.lock();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->superview(), root);

    auto refresh = std::dynamic_pointer_cast<UIButton>(root->viewWithIdentifier("refresh"));
    ASSERT_TRUE(refresh);
    refresh->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->refreshes, 1);

    std::weak_ptr<ListScreen> weakScreen = screen;
    screen.reset();
    root.reset();
    EXPECT_TRUE(weakScreen.expired()) << "a wired action does not keep its screen alive";
    // This second tap comes after the screen is released; it must run without reaching that
    // screen, whose count can no longer be read.
    refresh->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

TEST_F(StoryboardTest, ASegueLetsTheSourcePrepareTheDestinationBeforeShowingIt)
{
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(storyboard->instantiateInitialViewController());
    auto screen = list();
    navigation->pushViewController(screen, false);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();

    // The sender 3 reaches prepareForSegue as std::any and becomes the detail's "row 3".
    screen->performSegueWithIdentifier("Detail", 3);
    EXPECT_EQ(screen->preparedIdentifier, "Detail");
    EXPECT_EQ(screen->preparedSource.lock(), screen);
    EXPECT_FALSE(screen->destinationWasShown);
    finishAnimations();
    auto detail = std::dynamic_pointer_cast<DetailScreen>(navigation->topViewController());
    ASSERT_TRUE(detail) << "a push segue pushes onto the source's navigation controller";
    EXPECT_EQ(detail->itemModel, "row 3");
    EXPECT_EQ(detail->storyboard()->name(), "ControllersTest");

    // The unanimated pop makes the list the top again, so the modal segue presents from a shown
    // screen.
    navigation->popViewControllerAnimated(false);
    screen->performSegueWithIdentifier("DetailModal", 4);
    finishAnimations();
    auto presented = std::dynamic_pointer_cast<DetailScreen>(screen->presentedViewController());
    ASSERT_TRUE(presented) << "a modal segue presents";
    EXPECT_EQ(presented->itemModel, "row 4");
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoryboardTest, MissingSeguesAndUnknownKeysAreProgrammingErrors)
{
    auto navigation = UINavigationController::initWithRootViewController(list());
    auto screen = std::dynamic_pointer_cast<ListScreen>(navigation->topViewController());
    // Not in a window and with no matching segue: nothing is pushed, prepare is not called, and
    // one error names the identifier.
    screen->performSegueWithIdentifier("NoSuchSegue", 0);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(screen->preparedRow, -1) << "nothing is prepared for a segue that does not exist";

    auto detail = storyboard->instantiateViewControllerWithIdentifier("Detail");
    EXPECT_FALSE(detail->setValueForKey("url", std::string("http://127.0.0.1/")));
    EXPECT_TRUE(detail->setValueForKey("itemModel", std::string("row 1")));

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'NoSuchSegue'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"url\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("DetailScreen"), std::string::npos) << errors[1];
}

} // namespace
