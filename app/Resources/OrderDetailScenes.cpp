#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

void defineOrderDetailScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<UIViewController>("DeliveryOrderViewController").segue("ToDeliver", "DeliverViewController");
    storyboard.scene<UIViewController>("QuickPayOrderViewController");
    storyboard.scene<UIViewController>("TransChargeViewController");
}
