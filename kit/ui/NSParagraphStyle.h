#pragma once
// Paragraph layout as attributed text carries it, and the text layout enumerations.

#include "ui/Geometry.h"

enum NSTextAlignment : long {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

enum NSLineBreakMode : long {
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

struct NSParagraphStyle {
    CGFloat lineSpacing { 0 };
    NSTextAlignment alignment { NSTextAlignmentNatural };
    NSLineBreakMode lineBreakMode { NSLineBreakByWordWrapping };
    bool operator==(const NSParagraphStyle&) const = default;
};
// The platform's mutable variant; here a value type serves both.
using NSMutableParagraphStyle = NSParagraphStyle;
