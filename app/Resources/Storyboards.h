#pragma once
// The application's storyboards, declared in C++ and registered by name at start-up:
//   "Login":    "Login" (sign-in), "NoService", "UserGuild" and the navigation controller
//               "MainNavigation" that every stack is built on;
//   "MainPage": "QvHomePageViewController".
// The definitions are functions so that a test may put a storyboard back after replacing it.

class UIStoryboardDefinition;

void defineLoginStoryboard(UIStoryboardDefinition& storyboard);
void defineMainPageStoryboard(UIStoryboardDefinition& storyboard);
