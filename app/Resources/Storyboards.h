#pragma once
// The application's storyboards, declared in C++ and registered by name at start-up:
//   "Login":    "Login" (sign-in), "NoService", "UserGuild" and the navigation controller
//               "MainNavigation" that every stack is built on;
//   "MainPage": "QvHomePageViewController" (MainPageStoryboard.cpp) and the order search
//               "QvHomePageSearchViewController" (SearchScenes.cpp), reached by the segue
//               "ToSearch" from the home page's search button;
//   "Order":    the order list "OrderEntry" (OrderListScenes.cpp), the detail screens
//               "DeliveryOrderViewController", "QuickPayOrderViewController" and
//               "TransChargeViewController" (OrderDetailScenes.cpp), the ship screen
//               "DeliverViewController" and the express-company chooser "QvDeliverCompany"
//               (OrderShipScenes.cpp). Segues: "DeliveryOrder", "QuickPayOrder", "TransCharge"
//               from the list; "ToDeliver" from the express detail to the ship screen;
//               "ToDeliverCompany" from the ship screen to the chooser.
//   "Test":     the developer screens "TestMainViewController" and "TestMiscViewController", and
//               the tab view's pages "TestNet", "Test2" and "Test1" (TestStoryboard.cpp). Nothing
//               opens them; the device's `open` does.
// The definitions are functions so that a test may put a storyboard back after replacing it.

class UIStoryboardDefinition;

void defineLoginStoryboard(UIStoryboardDefinition& storyboard);
void defineMainPageStoryboard(UIStoryboardDefinition& storyboard);
void defineOrderStoryboard(UIStoryboardDefinition& storyboard);
void defineTestStoryboard(UIStoryboardDefinition& storyboard);
// The search part of "MainPage".
void defineSearchScenes(UIStoryboardDefinition& storyboard);
// The parts of "Order", one file each.
void defineOrderListScenes(UIStoryboardDefinition& storyboard);
void defineOrderDetailScenes(UIStoryboardDefinition& storyboard);
void defineOrderShipScenes(UIStoryboardDefinition& storyboard);
