/*
 * Builds the header's two moving pieces on first use, pins them to the header with constraints in
 * prepare, then moves them from setPullingPercent and setState. Every change to a constraint
 * constant or transform is followed by placeAnimations, which solves the header's layout so the
 * pieces move at once. The X's top and left constraints are kept after prepare so later calls can
 * change their constants, and an idle state puts them back at their rest values. screenDescription
 * reads the same state back as one line of text.
 */
#include "Test/TwDIYAnimationHeader.h"

#include "ui/CALayer.h"
#include "ui/ConstraintMaker.h"
#include "ui/LayoutEngine.h"
#include "ui/NSLayoutConstraint.h"
#include "ui/UIBezierPath.h"
#include "ui/UIGraphics.h"
#include "ui/UIImageView.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Printed with %g, and magnitudes below 1e-9 become 0, so a rounding residue such as -1e-17 prints
// as 0.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
    return text;
}

} // namespace

std::shared_ptr<UIImageView> TwDIYAnimationHeader::animationSun()
{
    if (!m_animationSun) {
        // The zero frame is only a start; the constraints made in prepare give the sun its size
        // and place.
        m_animationSun = UIView::make<UIImageView>(CGRectZero);
        m_animationSun->setImage(imageSun());
    }
    return m_animationSun;
}

std::shared_ptr<UIView> TwDIYAnimationHeader::animationX()
{
    if (!m_animationX) {
        m_animationX = UIView::make<UIView>();
        m_animationX->setBackgroundColor(UIColor::blueColor());
    }
    return m_animationX;
}

std::shared_ptr<UIImage> TwDIYAnimationHeader::imageSun() const
{
    UIGraphicsBeginImageContextWithOptions({ kSide, kSide }, false, 0);
    auto path = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, kSide, kSide));
    // The line through the centre is added to the oval's path, so the single red stroke draws
    // both.
    path->moveToPoint({ 0, kSide / 2 });
    path->addLineToPoint({ kSide, kSide / 2 });
    UIGraphicsSetStrokeColor(UIColor::redColor());
    path->stroke();
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    if (image)
        image->setName("sun");
    return image;
}

void TwDIYAnimationHeader::prepare()
{
    RefreshHeader::prepare();
    CGRect frame = this->frame();
    // Keeps the inherited x, y and width, and sets the height to kHeight (70).
    setFrame(CGRectMake(frame.x(), frame.y(), frame.width(), kHeight));
    setClipsToBounds(true);

    // The header as a shared view, so the constraint maker can relate both pieces to it.
    auto header = self<UIView>();
    auto x = animationX();
    addSubview(x);
    x->makeConstraints([&](ConstraintMaker& make) {
        // Both constraints are kept for later moves. At rest the X's top is -50, so the 50-point
        // square sits fully above the header's top edge, 100 points from its left.
        m_animationXTop = make.top().equalTo(header).offset(kXRestTop).constraint();
        m_animationXLeft = make.left().equalTo(header).offset(kXRestLeft).constraint();
        make.width().equalTo(kSide);
        make.height().equalTo(kSide);
    });
    auto sun = animationSun();
    addSubview(sun);
    sun->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(header).offset(5);
        make.left().equalTo(header).offset(5);
        make.width().equalTo(kSide);
        make.height().equalTo(kSide);
    });
    // Constraints alone do not move views; solving now places both pieces before the first pull.
    placeAnimations();
}

void TwDIYAnimationHeader::setPullingPercent(CGFloat percent)
{
    RefreshHeader::setPullingPercent(percent);
    // Only the two pull states move the pieces; in any other state they keep their last pose.
    if (state() != RefreshStateIdle && state() != RefreshStatePulling)
        return;
    // For example, percent 0.5 turns the sun by π, half a turn, and percent 1 turns it a full
    // turn.
    animationSun()->setTransform(CGAffineTransformMakeRotation(percent * kTwoPi));
    if (m_animationXTop)
        m_animationXTop->setConstant(percent * kSide - kSide);
    if (m_animationXLeft)
        m_animationXLeft->setConstant(percent * kSide + kXRestLeft);
    // The scale is the square of the percent, so at 0.5 the X is a quarter of its size and it
    // grows fastest near the end.
    animationX()->setTransform(CGAffineTransformMakeScale(percent * percent, percent * percent));
    placeAnimations();
}

void TwDIYAnimationHeader::setState(RefreshState state)
{
    // Repeated states return early, so the spin is not added again while the header stays in the
    // pulling state.
    if (state == this->state())
        return;
    RefreshHeader::setState(state);
    if (state == RefreshStatePulling) {
        auto spin = CABasicAnimation::animationWithKeyPath(kSpinKeyPath);
        spin->toValue = kTwoPi;
        spin->duration = kSpinDuration;
        spin->autoreverses = false;
        // HUGE_VALF makes the spin repeat until the idle branch removes it by kSpinKey.
        spin->repeatCount = HUGE_VALF;
        spin->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
        animationSun()->layer().addAnimation(spin, kSpinKey);
    } else if (state == RefreshStateIdle) {
        animationSun()->layer().removeAnimationForKey(kSpinKey);
        if (m_animationXLeft)
            m_animationXLeft->setConstant(kXRestLeft);
        if (m_animationXTop)
            m_animationXTop->setConstant(kXRestTop);
        animationX()->setTransform(CGAffineTransformMakeScale(1, 1));
        placeAnimations();
    }
}

void TwDIYAnimationHeader::setFrame(CGRect frame)
{
    // The size is compared before the base call changes the frame; a move without a resize does
    // not solve the layout again.
    bool resized = frame.size != this->frame().size;
    RefreshHeader::setFrame(frame);
    if (resized)
        placeAnimations();
}

void TwDIYAnimationHeader::placeAnimations() { LayoutEngine::solve(*this); }

std::string TwDIYAnimationHeader::screenDescription() const
{
    // Until both pieces exist, the header gives no text.
    if (!m_animationSun || !m_animationX)
        return {};
    // The rotation in degrees; negative angles wrap into 0 to 360, so -π/2 reads as 270.
    double turn = m_animationSun->transform().rotation() * 180 / std::numbers::pi;
    if (turn < -1e-9)
        turn += 360;
    bool spinning = m_animationSun->layer().animationForKey(kSpinKey) != nullptr;
    std::string text = "(sun: " + (spinning ? std::string("spinning") : "turned " + number(std::round(turn)) + "°");
    // Missing constraints report the rest values. At half pull the text ends "X: top -25 left 125
    // scale 0.25)".
    text += " | X: top " + number(m_animationXTop ? m_animationXTop->constant() : kXRestTop) + " left "
        + number(m_animationXLeft ? m_animationXLeft->constant() : kXRestLeft) + " scale "
        + number(m_animationX->transform().scaleX()) + ")";
    return text;
}
