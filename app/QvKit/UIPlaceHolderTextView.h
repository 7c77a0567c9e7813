#pragma once
// A multi-line text view that shows a grey placeholder while it is empty; a leading "*" of the
// placeholder is drawn in red (a required field). The placeholder label (tag 999) is made at the
// first drawing with a non-empty placeholder, in the view's font at that moment, and sits behind
// every other subview. A placeholder changed later reaches the label at the next drawing.
//
// The view re-checks its text on every text-view change of the application, not only its own.
//
//   auto remark = UIPlaceHolderTextView::initWithFrame(CGRectMake(15, 100, 290, 80));
//   remark->setPlaceholder("*请输入备注");
//
// A storyboard makes the view with UIView::make, sets its properties, then calls awakeFromNib(),
// which clears a placeholder set before it.

#include "ui/UITextView.h"

#include <memory>
#include <string>

class NSNotification;
class UILabel;

class UIPlaceHolderTextView : public UITextView {
public:
    static constexpr long kPlaceHolderLabelTag = 999;

    static std::shared_ptr<UIPlaceHolderTextView> initWithFrame(CGRect frame);
    ~UIPlaceHolderTextView() override;
    std::string className() const override { return "UIPlaceHolderTextView"; }

    void awakeFromNib();

    // Sets the text, then shows or hides the placeholder.
    void setText(std::string text) override;
    // Shows the placeholder while the text is empty; nothing before the first drawing.
    void textChanged(const NSNotification* notification);
    void drawRect(CGRect rect) override;

    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    UIColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(UIColor color) { m_placeholderColor = color; }
    std::shared_ptr<UILabel> placeHolderLabel() const { return m_placeHolderLabel; }
    void setPlaceHolderLabel(std::shared_ptr<UILabel> label) { m_placeHolderLabel = std::move(label); }

protected:
    friend class UIView;
    using UITextView::UITextView;

private:
    void setUp();

    std::string m_placeholder;
    UIColor m_placeholderColor { UIColor::lightGrayColor() };
    std::shared_ptr<UILabel> m_placeHolderLabel;
};
