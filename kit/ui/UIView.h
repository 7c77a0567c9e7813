#pragma once
// The view tree. A view owns its subviews (in order, last on top) and refers weakly to its
// superview. Views are made by UIView::make<T>(), never held by value.

#include "foundation/NSObject.h"
#include "ui/CALayer.h"
#include "ui/Geometry.h"
#include "ui/UIColor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;
class UIWindow;
class UIGestureRecognizer;
class NSLayoutConstraint;
class ConstraintMaker;

enum UIViewContentMode : long {
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
};

enum UIViewAutoresizing : unsigned long {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

class UIView : public NSObject {
public:
    template<typename T = UIView, typename... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        auto view = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        static_cast<UIView&>(*view).didInit();
        return view;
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
    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    CGFloat alpha() const { return m_alpha; }
    void setAlpha(CGFloat alpha) { m_alpha = alpha; }
    std::optional<UIColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<UIColor> color) { m_backgroundColor = color; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    CGAffineTransform transform() const { return m_transform; }
    void setTransform(CGAffineTransform transform) { m_transform = transform; }
    CALayer& layer() { return *m_layer; }
    const CALayer& layer() const { return *m_layer; }
    // The layer's masking, in the view's words.
    bool clipsToBounds() const { return m_layer->masksToBounds; }
    void setClipsToBounds(bool clips) { m_layer->masksToBounds = clips; }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode mode) { m_contentMode = mode; }

    // What the view shows as text (a label's text, a button's title, a field's text or its
    // placeholder); empty for views that show none. The device finds views by it.
    virtual std::string visibleText() const { return {}; }
    // The view's line when the screen is drawn as text (the device's screens): what it shows,
    // marked by what it is, e.g. a button's title in parentheses. Empty for views that show
    // nothing. A view class that shows itself differently from its text overrides it.
    virtual std::string screenDescription() const { return visibleText(); }

    // Geometry.
    CGRect frame() const { return m_frame; }
    virtual void setFrame(CGRect frame);
    // The view's own coordinates: its size, and at its origin the point of its content shown at its
    // top left (a scroll view's content offset; zero for other views).
    CGRect bounds() const { return CGRect { m_boundsOrigin, m_frame.size }; }
    CGPoint center() const { return { m_frame.origin.x + m_frame.size.width / 2, m_frame.origin.y + m_frame.size.height / 2 }; }
    void setCenter(CGPoint center);
    // The frame's origin in the coordinates of the topmost ancestor, as laid out: constraints work
    // in these, content coordinates, so scroll offsets do not enter it. frameInRoot says where the
    // view shows.
    CGPoint originInRoot() const;
    // Where the view shows in the coordinates of the topmost ancestor: its frame moved by the
    // bounds origin (the content offset of a scroll view) of every ancestor.
    CGRect frameInRoot() const;
    // The part of the view that is on screen: frameInRoot cut by every ancestor that clips to its
    // bounds. Absent when the view or an ancestor is hidden or transparent, or when a clipping
    // ancestor shows none of it (a row scrolled out of its table); a view of no size counts as
    // shown when its origin lies inside. What the device draws and where its finger lands.
    std::optional<CGRect> visibleRectInRoot() const;
    // The size that fits the view's content within `size`; by default the current size.
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    UIViewAutoresizing autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(UIViewAutoresizing mask) { m_autoresizingMask = mask; }
    bool translatesAutoresizingMaskIntoConstraints() const { return m_translatesAutoresizing; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { m_translatesAutoresizing = translates; }

    // Visible on screen: not hidden, not transparent, every ancestor likewise, and not clipped away
    // (visibleRectInRoot has a value).
    bool isVisibleInTree() const { return visibleRectInRoot().has_value(); }

    // Layout. setNeedsLayout marks the view; layoutIfNeeded first gives every constrained view of
    // the whole tree its frame from the active constraints, then runs layoutSubviews on the
    // marked views of this subtree. Views without constraints keep their frames.
    virtual void layoutSubviews();
    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();

    // Drawing. There is no raster; drawRect is the hook a view uses to set itself up for display.
    // displayIfNeeded runs it on every marked view of the subtree; whoever renders calls it first.
    virtual void drawRect(CGRect) { }
    void setNeedsDisplay() { m_needsDisplay = true; }
    bool needsDisplay() const { return m_needsDisplay; }
    void displayIfNeeded();

    // Animations. Changes made in the block take effect at once; the completion runs (with true)
    // on a run-loop timer once the duration has passed. A frame that changes in a block (a layout
    // pass after a constraint's constant moved, say) leaves a "position" and/or "bounds"
    // animation of the block's duration on the view's layer while the move shows.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
        std::function<void(bool)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, const std::function<void()>& animations,
        std::function<void(bool)> completion);
    // The older block form: changes between begin and commit take effect at once.
    static void beginAnimations(const std::string& animationID = {}, void* context = nullptr);
    static void setAnimationDuration(double duration);
    static void commitAnimations();
    // The duration of the innermost open block; 0 outside one.
    static double currentAnimationDuration();

    // Editing: asks the first responder in this tree to resign.
    bool endEditing(bool force);
    virtual bool isFirstResponder() const { return false; }
    virtual bool resignFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return false; }
    // The view that holds the keyboard focus now, if any (one in the whole process).
    static std::shared_ptr<UIView> currentFirstResponder();
    // What a tap on the view itself does (a control's touch, a text view's focus); false when the
    // view does nothing of its own and the tap goes on to the gesture recognizers.
    virtual bool handleTap() { return false; }
    // What a tap on this view or on any view inside it does when neither the tapped view nor a
    // tap recognizer that cancels touches took it: a table or collection cell selects its row.
    virtual bool handleTapInside() { return false; }

    // Gestures attached to this view.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestures; }

    // Constraints held by this view (the layout pass reads them from the whole tree).
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return m_constraints; }

    // The constraint builder. make adds; update changes the constant of a constraint it made
    // before for the same pair of attributes (or adds one); remake first removes every constraint
    // it made for this view. Each returns the constraints the block described.
    using ConstraintBlock = std::function<void(ConstraintMaker&)>;
    std::vector<std::shared_ptr<NSLayoutConstraint>> makeConstraints(const ConstraintBlock& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>> updateConstraints(const ConstraintBlock& block);
    std::vector<std::shared_ptr<NSLayoutConstraint>> remakeConstraints(const ConstraintBlock& block);
    // The constraints the builder made with this view as first item.
    std::vector<std::shared_ptr<NSLayoutConstraint>> builtConstraints() const;

    // Hooks for subclasses.
    // Runs once when make() has made the view: where a view builds subviews of its own, as the
    // platform's initWithFrame: does (a constructor cannot: the view is not shared yet).
    virtual void didInit() { }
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
    // A scroll view moves its content by moving its bounds origin.
    void setBoundsOrigin(CGPoint origin) { m_boundsOrigin = origin; }
private:
    friend class ConstraintMaker;
    friend class UIKeyboard;
    static void setCurrentFirstResponder(const std::shared_ptr<UIView>& view);
    void attach(const std::shared_ptr<UIView>& view);
    void notifyMovedToWindow();
    void layoutSubtree();
    std::vector<std::shared_ptr<NSLayoutConstraint>> buildConstraints(const ConstraintBlock& block, bool update);

    std::vector<std::shared_ptr<UIView>> m_subviews;
    std::weak_ptr<UIView> m_superview;
    long m_tag { 0 };
    std::string m_identifier;
    bool m_hidden { false };
    CGFloat m_alpha { 1 };
    std::optional<UIColor> m_backgroundColor;
    bool m_userInteractionEnabled { true };
    CGAffineTransform m_transform;
    std::shared_ptr<CALayer> m_layer { CALayer::layer() };
    UIViewContentMode m_contentMode { UIViewContentModeScaleToFill };
    UIViewAutoresizing m_autoresizingMask { UIViewAutoresizingNone };
    bool m_translatesAutoresizing { true };
    CGRect m_frame;
    CGPoint m_boundsOrigin;
    bool m_needsLayout { true };
    bool m_needsDisplay { true };
    std::vector<std::weak_ptr<NSLayoutConstraint>> m_builtConstraints;
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestures;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_constraints;
};
