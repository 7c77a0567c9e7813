/*
 * Tests the border helpers on a view: the setters write corner radius, border width and colour to
 * the view's layer, and the getters read the first two back as whole numbers. Setting a radius
 * turns on masking only for a positive value.
 */
#include "QvKit/UIView+BorderIBnspectable.h"
#include "ui/UIView.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Border = UIViewBorderIBnspectable;

TEST(BorderIBnspectableTest, CornerRadiusMasksExactlyWhenPositive)
{
    struct Case {
        std::int64_t radius;
        bool masks;
    };
    // Zero and negative radii do not mask, yet they are still stored as given: -3 reads back as
    // -3.
    const Case cases[] = { { 6, true }, { 0, false }, { 1, true }, { -3, false } };
    auto view = UIView::make();
    for (auto& c : cases) {
        SCOPED_TRACE(c.radius);
        Border::setCornerRadius(*view, c.radius);
        EXPECT_EQ(view->layer().cornerRadius, static_cast<CGFloat>(c.radius));
        EXPECT_EQ(view->layer().masksToBounds, c.masks);
        EXPECT_EQ(Border::cornerRadius(*view), c.radius);
    }
}

TEST(BorderIBnspectableTest, ReadingTruncatesTheLayersValueTowardZero)
{
    struct Case {
        CGFloat layerValue;
        std::int64_t read;
    };
    // Reading rounds toward zero: 6.7 gives 6 and -2.5 gives -2, not -3. NaN reads as 0, and 1e300
    // gives INT64_MAX.
    const Case cases[] = { { 6.7, 6 }, { 0.9, 0 }, { -2.5, -2 }, { NAN, 0 }, { 1e300, INT64_MAX } };
    auto view = UIView::make();
    for (auto& c : cases) {
        SCOPED_TRACE(c.layerValue);
        view->layer().cornerRadius = c.layerValue;
        view->layer().borderWidth = c.layerValue;
        EXPECT_EQ(Border::cornerRadius(*view), c.read);
        EXPECT_EQ(Border::borderWidth(*view), c.read);
    }
}

TEST(BorderIBnspectableTest, WidthAndColourGoToTheLayerAndAColourNeverSetReadsAbsent)
{
    auto view = UIView::make();
    // A fresh view has no border colour, not a default one.
    EXPECT_EQ(Border::borderColor(*view), std::nullopt);

    Border::setBorderWidth(*view, 2);
    Border::setBorderColor(*view, UIColor::rgb(224, 224, 224));
    EXPECT_EQ(view->layer().borderWidth, 2);
    EXPECT_EQ(view->layer().borderColor, UIColor::rgb(224, 224, 224));
    EXPECT_EQ(Border::borderWidth(*view), 2);
    EXPECT_EQ(Border::borderColor(*view), UIColor::rgb(224, 224, 224));
    EXPECT_FALSE(view->layer().masksToBounds); // only the radius masks

    // Setting no colour clears the layer's colour.
    Border::setBorderColor(*view, std::nullopt);
    EXPECT_EQ(view->layer().borderColor, std::nullopt);
}

} // namespace
