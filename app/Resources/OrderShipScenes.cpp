#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

void defineOrderShipScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<UIViewController>("DeliverViewController").segue("ToDeliverCompany", "QvDeliverCompany");
    storyboard.scene<UIViewController>("QvDeliverCompany");
}
