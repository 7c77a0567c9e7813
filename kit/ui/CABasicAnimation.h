#pragma once
// A layer animation of one key path from one value to another, as the platform's basic animation.
// The kit does not interpolate: a layer holds the animation until it ends or is removed, which is
// what the application observes.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

inline const std::string kCAMediaTimingFunctionLinear = "linear";
inline const std::string kCAMediaTimingFunctionEaseIn = "easeIn";
inline const std::string kCAMediaTimingFunctionEaseOut = "easeOut";
inline const std::string kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline const std::string kCAMediaTimingFunctionDefault = "default";

struct CAMediaTimingFunction {
    std::string name { kCAMediaTimingFunctionDefault };
    static CAMediaTimingFunction functionWithName(const std::string& name) { return { name }; }
    bool operator==(const CAMediaTimingFunction&) const = default;
};

class CABasicAnimation {
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath)
    {
        auto animation = std::make_shared<CABasicAnimation>();
        animation->keyPath = std::move(keyPath);
        return animation;
    }

    std::string keyPath;
    std::optional<double> fromValue;
    std::optional<double> toValue;
    double duration { 0.25 };
    // HUGE_VALF repeats without end.
    float repeatCount { 0 };
    bool autoreverses { false };
    bool removedOnCompletion { true };
    std::optional<CAMediaTimingFunction> timingFunction;

    // How long the animation runs in all; infinite when it repeats without end.
    double totalDuration() const
    {
        if (std::isinf(repeatCount))
            return HUGE_VAL;
        double once = duration * (autoreverses ? 2 : 1);
        return once * std::max(1.0f, repeatCount);
    }
};
