#pragma once
// What the application puts into the kit's slots when it starts (main, and every test program
// before its tests): the alert callback extension and the image views' spinner layout; and how
// the kit's process reset puts back what the application keeps itself (its HUD slots, its HTTP
// client).

class QvKitHooks {
public:
    static void install();
};
