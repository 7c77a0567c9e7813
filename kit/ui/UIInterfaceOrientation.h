/*
 * Defines the orientation values and derives one mask bit per orientation by shifting 1 left by
 * the orientation's value. Masks combine with bitwise or.
 */
#pragma once
// The interface orientations and the masks that say which of them a screen supports.

enum UIInterfaceOrientation : long {
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};

using UIInterfaceOrientationMask = unsigned long;

constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskFor(UIInterfaceOrientation orientation)
{
    // The orientation's value is its bit position: Portrait (1) gives 2 and LandscapeLeft (4)
    // gives 16. Unknown (0) would give 1, which no named mask includes.
    return 1UL << orientation;
}

inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortrait = UIInterfaceOrientationMaskFor(UIInterfaceOrientationPortrait);
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortraitUpsideDown = UIInterfaceOrientationMaskFor(UIInterfaceOrientationPortraitUpsideDown);
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeRight = UIInterfaceOrientationMaskFor(UIInterfaceOrientationLandscapeRight);
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeLeft = UIInterfaceOrientationMaskFor(UIInterfaceOrientationLandscapeLeft);
// The four orientation bits together: 2 | 4 | 8 | 16 = 30.
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAll = UIInterfaceOrientationMaskPortrait
    | UIInterfaceOrientationMaskPortraitUpsideDown | UIInterfaceOrientationMaskLandscapeRight | UIInterfaceOrientationMaskLandscapeLeft;
