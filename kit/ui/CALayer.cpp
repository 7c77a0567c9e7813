/*
 * Keeps a layer's animations in a map by key, each one a private const copy. A finite animation
 * that is removed on completion gets a main run-loop timer, which erases it after its total
 * duration.
 */
#include "ui/CALayer.h"

#include "foundation/RunLoop.h"

#include <cmath>

void CALayer::addAnimation(const std::shared_ptr<CABasicAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    auto copy = std::make_shared<const CABasicAnimation>(*animation);
    m_animations[key] = copy;
    double total = copy->totalDuration();
    // Animations that are kept after completion, or that repeat without end, get no timer. A
    // finite one runs duration × 2 when it autoreverses, times max(1, repeatCount): 0.25 s
    // reversed 3 times gives 1.5 s.
    if (!copy->removedOnCompletion || std::isinf(total))
        return;
    // Both are held weakly. Once the copy is replaced or removed, the map held its only strong
    // reference, so the timer finds nothing to erase.
    std::weak_ptr<CALayer> weak = weak_from_this();
    std::weak_ptr<const CABasicAnimation> added = copy;
    RunLoop::main().after(total, [weak, added, key] {
        auto layer = weak.lock();
        auto animation = added.lock();
        if (!layer || !animation)
            return;
        // Only the animation this timer was made for: a later one under the same key stays.
        auto it = layer->m_animations.find(key);
        if (it != layer->m_animations.end() && it->second == animation)
            layer->m_animations.erase(it);
    });
}

void CALayer::addAnimation(const std::string& keyPath, const std::string& key)
{
    // Adds an animation of `keyPath` with default values, under `key`.
    addAnimation(CABasicAnimation::animationWithKeyPath(keyPath), key);
}

std::shared_ptr<const CABasicAnimation> CALayer::animationForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : it->second;
}

std::vector<std::string> CALayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (auto& [key, animation] : m_animations)
        keys.push_back(key);
    return keys;
}

void CALayer::removeAnimationForKey(const std::string& key) { m_animations.erase(key); }

void CALayer::removeAllAnimations() { m_animations.clear(); }
