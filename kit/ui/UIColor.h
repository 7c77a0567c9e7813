/*
 * Plain value types. A colour holds fractions from 0 to 1, with alpha opaque by default. A font is
 * a name and a point size, the system font at 17 by default. Both compare member by member.
 */
#pragma once
// Colours as red, green, blue and alpha fractions, and fonts by name and size.

#include <memory>
#include <string>

struct UIColor {
    double red { 0 }, green { 0 }, blue { 0 }, alpha { 1 };
    bool operator==(const UIColor&) const = default;

    // Divides 0–255 channels by 255: rgb(255, 51, 0) gives red 1, green 0.2, blue 0.
    static UIColor rgb(int r, int g, int b, double a = 1.0) { return { r / 255.0, g / 255.0, b / 255.0, a }; }
    static UIColor blackColor() { return { 0, 0, 0, 1 }; }
    static UIColor whiteColor() { return { 1, 1, 1, 1 }; }
    static UIColor grayColor() { return { 0.5, 0.5, 0.5, 1 }; }
    static UIColor lightGrayColor() { return { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 }; }
    static UIColor redColor() { return { 1, 0, 0, 1 }; }
    static UIColor greenColor() { return { 0, 1, 0, 1 }; }
    static UIColor blueColor() { return { 0, 0, 1, 1 }; }
    static UIColor yellowColor() { return { 1, 1, 0, 1 }; }
    // Black at zero alpha, so nothing shows.
    static UIColor clearColor() { return { 0, 0, 0, 0 }; }
};

struct UIFont {
    std::string name { "System" };
    double pointSize { 17 };
    bool operator==(const UIFont&) const = default;
    static UIFont systemFontOfSize(double size) { return { "System", size }; }
    static UIFont fontWithName(const std::string& name, double size) { return { name, size }; }
};
