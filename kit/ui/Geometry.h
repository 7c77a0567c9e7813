#pragma once
// Points, sizes, rectangles and affine transforms, as the platform's drawing types.

#include <cmath>

using CGFloat = double;

struct CGPoint {
    CGFloat x { 0 }, y { 0 };
    bool operator==(const CGPoint&) const = default;
};
struct CGSize {
    CGFloat width { 0 }, height { 0 };
    bool operator==(const CGSize&) const = default;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
    CGFloat x() const { return origin.x; }
    CGFloat y() const { return origin.y; }
    CGFloat width() const { return size.width; }
    CGFloat height() const { return size.height; }
    CGFloat maxX() const { return origin.x + size.width; }
    CGFloat maxY() const { return origin.y + size.height; }
    bool operator==(const CGRect&) const = default;
};
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect { { x, y }, { w, h } }; }
inline constexpr CGRect CGRectZero {};

struct UIEdgeInsets {
    CGFloat top { 0 }, left { 0 }, bottom { 0 }, right { 0 };
    bool operator==(const UIEdgeInsets&) const = default;
};

// a b c d tx ty, as the platform's affine transform.
struct CGAffineTransform {
    CGFloat a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };
    bool operator==(const CGAffineTransform&) const = default;
    // The rotation and scale a transform made of one rotation and one scale carries.
    CGFloat rotation() const { return std::atan2(b, a); }
    CGFloat scaleX() const { return std::sqrt(a * a + b * b); }
    CGFloat scaleY() const { return std::sqrt(c * c + d * d); }
};
inline constexpr CGAffineTransform CGAffineTransformIdentity {};
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle)
{
    return { std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0 };
}
inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return { sx, 0, 0, sy, 0, 0 }; }
