#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

void defineSearchScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<UIViewController>("QvHomePageSearchViewController");
}
