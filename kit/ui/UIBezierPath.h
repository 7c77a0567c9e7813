#pragma once
// A path of straight lines and ovals, stroked into the current image context (UIGraphics.h) with
// its line width, centred on the path, in the context's stroke colour. Curves are drawn as many
// short lines, with soft edges a pixel wide.

#include "ui/Geometry.h"

#include <memory>
#include <vector>

class UIBezierPath {
public:
    static std::shared_ptr<UIBezierPath> bezierPath() { return std::shared_ptr<UIBezierPath>(new UIBezierPath); }
    // The oval inscribed in the rectangle, as one closed figure.
    static std::shared_ptr<UIBezierPath> bezierPathWithOvalInRect(CGRect rect);

    // Starts a new figure at the point.
    void moveToPoint(CGPoint point);
    // A straight line from the current point; from (0, 0) when there is none.
    void addLineToPoint(CGPoint point);

    CGFloat lineWidth() const { return m_lineWidth; }
    void setLineWidth(CGFloat width) { m_lineWidth = width; }

    // Draws the outline into the current image context; nothing outside one.
    void stroke() const;

    struct Segment {
        CGPoint from, to;
    };
    const std::vector<Segment>& segments() const { return m_segments; }

private:
    UIBezierPath() = default;

    std::vector<Segment> m_segments;
    CGPoint m_current;
    bool m_hasCurrent { false };
    CGFloat m_lineWidth { 1 };
};
