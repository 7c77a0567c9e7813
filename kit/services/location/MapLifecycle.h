#pragma once
// The map SDK's hooks for the application's state: it pauses its drawing while the application is
// in the background. No map is drawn here; the SDK only keeps the state.

class MapLifecycle {
public:
    static void willBackGround();
    static void didForeGround();
    static bool isInBackground();
};
