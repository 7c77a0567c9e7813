/*
 * Builds paths as lists of straight segments and strokes them by coverage. Each pixel near a
 * segment gets a coverage from its distance to the nearest segment, keeping the largest over all
 * segments. The coverage is then blended over the context's RGBA pixels in the stroke colour.
 * Ovals become kOvalSegments lines around the ellipse.
 */
#include "ui/UIBezierPath.h"

#include "ui/UIGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Enough short lines that an oval the size of a screen stays round to the pixel.
constexpr int kOvalSegments = 96;

// Distance from p to the closest point of the segment. t projects p onto the line and is clamped
// to the ends, and a zero-length segment takes t 0, the distance to its start. Example: from (0,0)
// to (10,0) with p (15,3) gives t 1.5, clamped to 1, so the distance is sqrt(25+9), about 5.83.
CGFloat distanceToSegment(CGPoint p, const UIBezierPath::Segment& segment)
{
    CGFloat dx = segment.to.x - segment.from.x, dy = segment.to.y - segment.from.y;
    CGFloat lengthSquared = dx * dx + dy * dy;
    CGFloat t = lengthSquared > 0 ? ((p.x - segment.from.x) * dx + (p.y - segment.from.y) * dy) / lengthSquared : 0;
    t = std::clamp<CGFloat>(t, 0, 1);
    CGFloat x = segment.from.x + t * dx - p.x, y = segment.from.y + t * dy - p.y;
    return std::sqrt(x * x + y * y);
}

} // namespace

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(CGRect rect)
{
    auto path = bezierPath();
    CGFloat cx = rect.x() + rect.width() / 2, cy = rect.y() + rect.height() / 2;
    CGFloat rx = rect.width() / 2, ry = rect.height() / 2;
    // i runs to kOvalSegments inclusive, so the last point, at angle 2π, falls back on the first
    // and closes the figure.
    for (int i = 0; i <= kOvalSegments; ++i) {
        double angle = 2 * std::numbers::pi * i / kOvalSegments;
        CGPoint point { cx + rx * std::cos(angle), cy + ry * std::sin(angle) };
        if (i == 0)
            path->moveToPoint(point);
        else
            path->addLineToPoint(point);
    }
    return path;
}

void UIBezierPath::moveToPoint(CGPoint point)
{
    m_current = point;
    m_hasCurrent = true;
}

void UIBezierPath::addLineToPoint(CGPoint point)
{
    m_segments.push_back({ m_hasCurrent ? m_current : CGPoint {}, point });
    m_current = point;
    m_hasCurrent = true;
}

void UIBezierPath::stroke() const
{
    auto* context = UIGraphicsGetCurrentContext();
    if (!context || m_segments.empty())
        return;
    const double scale = context->scale;
    // Half the line width in pixels, with a negative width counted as zero; width 2 at scale 3
    // gives half 3.
    const double half = std::max<CGFloat>(m_lineWidth, 0) * scale / 2;
    // The whole outline's coverage first, so that where lines meet the colour goes on once.
    std::vector<double> coverage(static_cast<size_t>(context->pixelWidth) * context->pixelHeight, 0.0);
    for (auto& segment : m_segments) {
        // In pixels, and only over the pixels the stroke can reach.
        Segment pixels { { segment.from.x * scale, segment.from.y * scale }, { segment.to.x * scale, segment.to.y * scale } };
        // The box around the segment, widened by half plus one pixel and clamped to the buffer, so
        // pixels outside the stroke's reach are not measured.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min(pixels.from.x, pixels.to.x) - half - 1)));
        int x1 = std::min(context->pixelWidth - 1, static_cast<int>(std::ceil(std::max(pixels.from.x, pixels.to.x) + half + 1)));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min(pixels.from.y, pixels.to.y) - half - 1)));
        int y1 = std::min(context->pixelHeight - 1, static_cast<int>(std::ceil(std::max(pixels.from.y, pixels.to.y) + half + 1)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                double d = distanceToSegment({ x + 0.5, y + 0.5 }, pixels);
                double& c = coverage[static_cast<size_t>(y) * context->pixelWidth + x];
                // Coverage ramps over one pixel: it is full within half − 0.5 of the line and zero
                // beyond half + 0.5, so with half 1 a pixel centre 1.2 away gets 0.3. Taking the
                // maximum rather than the sum keeps joins from doubling up.
                c = std::max(c, std::clamp(half + 0.5 - d, 0.0, 1.0));
            }
        }
    }
    const UIColor& color = context->strokeColor;
    for (size_t i = 0; i < coverage.size(); ++i) {
        // The colour's alpha scales the coverage, and pixels left at zero are not touched.
        double c = coverage[i] * color.alpha;
        if (c <= 0)
            continue;
        // Source over, in unpremultiplied RGBA.
        auto* px = &context->rgba[i * 4];
        double under = px[3] / 255.0;
        // Source-over alpha; since c > 0 here, alpha is positive and the division below is
        // defined. For example, c 0.5 over an opaque pixel gives alpha 1.
        double alpha = c + under * (1 - c);
        const double over[3] = { color.red, color.green, color.blue };
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<std::uint8_t>(std::lround((over[k] * 255 * c + px[k] * under * (1 - c)) / alpha));
        px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
}
