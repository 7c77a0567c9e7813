#pragma once
// The view tree. A view owns its subviews (in order, last on top) and refers weakly to its
// superview. Views are made by UIView::make<T>(), never held by value.

#include "foundation/NSObject.h"
#include "ui/Geometry.h"
#include "ui/UIColor.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;
class UIWindow;
class UIGestureRecognizer;
class NSLayoutConstraint;

// The platform's layer: the few drawing attributes the application sets, and animations by key.
struct CALayer {
    CGFloat cornerRadius { 0 };
    bool masksToBounds { false };
    CGFloat borderWidth { 0 };
    UIColor borderColor { UIColor::blackColor() };
    // Animations in flight, by key; the value names what is animated ("transform.rotation.z").
    std::map<std::string, std::string> animations;
    void addAnimation(const std::string& keyPath, const std::string& key) { animations[key] = keyPath; }
    void removeAnimationForKey(const std::string& key) { animations.erase(key); }
    void removeAllAnimations() { animations.clear(); }
};

class UIView : public NSObject {
public:
    template<typename T = UIView, typename... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }

    std::string className() const override { return "UIView"; }

    // Tree.
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    std::shared_ptr<UIView> superview() const { return m_superview.lock(); }
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // The window this view is in, if any.
    virtual std::shared_ptr<UIWindow> window() const;

    // Tags: the view itself or any descendant, depth first.
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    std::shared_ptr<UIView> viewWithTag(long tag);

    // An outlet-style name that the device and tests use to find a view ("ibInputUserName").
    const std::string& accessibilityIdentifier() const { return m_identifier; }
    void setAccessibilityIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    std::shared_ptr<UIView> viewWithIdentifier(const std::string& identifier);

    // Appearance.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    CGFloat alpha() const { return m_alpha; }
    void setAlpha(CGFloat alpha) { m_alpha = alpha; }
    std::optional<UIColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<UIColor> color) { m_backgroundColor = color; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    CGAffineTransform transform() const { return m_transform; }
    void setTransform(CGAffineTransform transform) { m_transform = transform; }
    CALayer& layer() { return m_layer; }
    const CALayer& layer() const { return m_layer; }

    // Geometry.
    CGRect frame() const { return m_frame; }
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return CGRect { {}, m_frame.size }; }
    CGPoint center() const { return { m_frame.origin.x + m_frame.size.width / 2, m_frame.origin.y + m_frame.size.height / 2 }; }

    // Visible on screen: not hidden, not transparent, and every ancestor likewise.
    bool isVisibleInTree() const;

    // Layout. setNeedsLayout marks the view; layoutIfNeeded lays out the marked tree now.
    virtual void layoutSubviews();
    void setNeedsLayout() { m_needsLayout = true; }
    void layoutIfNeeded();

    // Editing: asks the first responder in this tree to resign.
    bool endEditing(bool force);
    virtual bool isFirstResponder() const { return false; }
    virtual bool resignFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return false; }

    // Gestures attached to this view.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestures; }

    // Constraints held by this view (the layout pass reads them from the whole tree).
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return m_constraints; }

    // Hooks for subclasses.
    virtual void didAddSubview(const std::shared_ptr<UIView>&) { }
    virtual void willRemoveSubview(const std::shared_ptr<UIView>&) { }
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }

protected:
    UIView() = default;
    explicit UIView(CGRect frame)
        : m_frame(frame)
    {
    }

private:
    void attach(const std::shared_ptr<UIView>& view);
    void notifyMovedToWindow();

    std::vector<std::shared_ptr<UIView>> m_subviews;
    std::weak_ptr<UIView> m_superview;
    long m_tag { 0 };
    std::string m_identifier;
    bool m_hidden { false };
    CGFloat m_alpha { 1 };
    std::optional<UIColor> m_backgroundColor;
    bool m_userInteractionEnabled { true };
    CGAffineTransform m_transform;
    CALayer m_layer;
    CGRect m_frame;
    bool m_needsLayout { true };
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestures;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_constraints;
};
