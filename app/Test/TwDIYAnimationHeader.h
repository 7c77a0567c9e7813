#pragma once
// The animated pull-down header of the developer test screen: a sun (a red circle crossed by a
// line) turns with the pull, one full turn per 70 points, and a blue square, the X, slides in
// from above the header and grows; once pulled far enough to refresh, the sun spins until the
// header is idle again, when the X goes back to its resting place at full size.
//
//   setRefreshHeader(*scroll, RefreshHeader::headerWithRefreshingBlock<TwDIYAnimationHeader>([weak] { ... }));

#include "services/refresh/RefreshHeader.h"

#include <memory>
#include <string>

class NSLayoutConstraint;
class UIImage;
class UIImageView;

class TwDIYAnimationHeader : public RefreshHeader {
public:
    static constexpr CGFloat kHeight = 70;
    static constexpr CGFloat kSide = 50;
    static constexpr CGFloat kXRestTop = -50;
    static constexpr CGFloat kXRestLeft = 100;
    static constexpr double kSpinDuration = 0.9;
    static inline const std::string kSpinKey { "rotationAnimation" };
    static inline const std::string kSpinKeyPath { "transform.rotation.z" };

    std::string className() const override { return "TwDIYAnimationHeader"; }

    // Made on first read.
    std::shared_ptr<UIImageView> animationSun();
    std::shared_ptr<UIView> animationX();
    // Drawn anew on every read: 50 × 50 points at the screen's scale.
    std::shared_ptr<UIImage> imageSun() const;
    // The X's top and left, below and right of the header's.
    const std::shared_ptr<NSLayoutConstraint>& animationXTop() const { return m_animationXTop; }
    const std::shared_ptr<NSLayoutConstraint>& animationXLeft() const { return m_animationXLeft; }

    void setPullingPercent(CGFloat percent) override;
    void setState(RefreshState state) override;
    void setFrame(CGRect frame) override;
    // The sun's turn and the X's place on the device's screens.
    std::string screenDescription() const override;

protected:
    friend class UIView;
    TwDIYAnimationHeader() = default;
    void prepare() override;

private:
    // Brings the sun and the X to where their constraints now put them.
    void placeAnimations();

    std::shared_ptr<UIImageView> m_animationSun;
    std::shared_ptr<UIView> m_animationX;
    std::shared_ptr<NSLayoutConstraint> m_animationXTop;
    std::shared_ptr<NSLayoutConstraint> m_animationXLeft;
};
