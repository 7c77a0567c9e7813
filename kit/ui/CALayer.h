#pragma once
// The platform's layer: the few drawing attributes the application sets, and animations by key.
// A finite animation leaves the layer on a run-loop timer when it is done; one that repeats
// without end stays until removed.

#include "ui/CABasicAnimation.h"
#include "ui/Geometry.h"
#include "ui/UIColor.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    static std::shared_ptr<CALayer> layer() { return std::shared_ptr<CALayer>(new CALayer); }

    CGFloat cornerRadius { 0 };
    bool masksToBounds { false };
    CGFloat borderWidth { 0 };
    // Absent until set: a layer has no border colour of its own.
    std::optional<UIColor> borderColor;

    // Adding under a key replaces the animation held under it. The animation is copied, as the
    // platform does, so later changes to the caller's object do not reach the layer.
    void addAnimation(const std::shared_ptr<CABasicAnimation>& animation, const std::string& key);
    // A basic animation of `keyPath` with the defaults.
    void addAnimation(const std::string& keyPath, const std::string& key);
    std::shared_ptr<const CABasicAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

private:
    CALayer() = default;
    std::map<std::string, std::shared_ptr<const CABasicAnimation>> m_animations;
};
