#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

void defineOrderListScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<UIViewController>("OrderEntry")
        .segue("DeliveryOrder", "DeliveryOrderViewController")
        .segue("QuickPayOrder", "QuickPayOrderViewController")
        .segue("TransCharge", "TransChargeViewController");
}
