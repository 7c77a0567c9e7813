/*
 * Registers the storyboard "Order" under that name, built from the list, detail and ship scene
 * definitions.
 */
#include "Resources/Storyboards.h"

#include "ui/UIStoryboardDefinition.h"

namespace {
const UIStoryboardRegistration orderStoryboard("Order", defineOrderStoryboard);
}

void defineOrderStoryboard(UIStoryboardDefinition& storyboard)
{
    defineOrderListScenes(storyboard);
    defineOrderDetailScenes(storyboard);
    defineOrderShipScenes(storyboard);
}
