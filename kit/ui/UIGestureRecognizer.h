#pragma once
// A gesture recognizer with target-action callbacks. Targets are held weakly: an action whose
// target has gone is skipped. An action with no target always runs.

#include "foundation/NSObject.h"

#include <functional>
#include <memory>
#include <vector>

class UIView;

enum UIGestureRecognizerState : long {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizer : public NSObject {
public:
    using Action = std::function<void(const std::shared_ptr<UIGestureRecognizer>& recognizer)>;

    template<typename T = UIGestureRecognizer>
    static std::shared_ptr<T> make(Action action = nullptr, const std::shared_ptr<NSObject>& target = nullptr)
    {
        auto recognizer = std::shared_ptr<T>(new T);
        if (action)
            recognizer->addTarget(target, std::move(action));
        return recognizer;
    }

    std::string className() const override { return "UIGestureRecognizer"; }

    void addTarget(const std::shared_ptr<NSObject>& target, Action action);
    // Removes every action of `target` (all actions when it is nullptr).
    void removeTarget(const NSObject* target);

    std::shared_ptr<UIView> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    UIGestureRecognizerState state() const { return m_state; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // Whether a touch of `taps` taps with `touches` fingers is this recognizer's gesture.
    virtual bool recognizesTap(unsigned taps, unsigned touches) const;
    // Recognizes the gesture and runs the actions; false when disabled.
    bool fire();

protected:
    UIGestureRecognizer() = default;

private:
    friend class UIView;
    void setView(const std::shared_ptr<UIView>& view) { m_view = view; }

    struct Target {
        std::weak_ptr<NSObject> target;
        bool hasTarget { false };
        Action action;
    };
    std::vector<Target> m_targets;
    std::weak_ptr<UIView> m_view;
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
    UIGestureRecognizerState m_state { UIGestureRecognizerStatePossible };
};
