#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

namespace {
const UIStoryboardRegistration mainPageStoryboard("MainPage", defineMainPageStoryboard);
}

void defineMainPageStoryboard(UIStoryboardDefinition& storyboard)
{
    // Stands in for the home page until the order screens arrive.
    storyboard.scene<UIViewController>("QvHomePageViewController");
    defineSearchScenes(storyboard);
}
