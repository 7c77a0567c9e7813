/*
 * Keeps a placeholder label inside a text view: setUp resets the state and subscribes to text-view
 * changes, drawRect makes, places and fills the label, and setText and textChanged switch its
 * alpha between 1 and 0 as the text empties or fills. The label is found again by its tag, so
 * textChanged only acts once drawRect has added it.
 */
#include "QvKit/UIPlaceHolderTextView.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/NSMutableAttributedString.h"
#include "ui/UILabel.h"

std::shared_ptr<UIPlaceHolderTextView> UIPlaceHolderTextView::initWithFrame(CGRect frame)
{
    auto view = UIView::make<UIPlaceHolderTextView>(frame);
    // setUp passes shared_from_this() to the notification centre, so the view must already be
    // owned by a shared pointer when it runs.
    view->setUp();
    return view;
}

// Unregisters the view from the default centre before it goes away.
UIPlaceHolderTextView::~UIPlaceHolderTextView() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void UIPlaceHolderTextView::awakeFromNib() { setUp(); }

void UIPlaceHolderTextView::setUp()
{
    m_placeholder.clear();
    m_placeholderColor = UIColor::lightGrayColor();
    // Any text view's change, not only this one's: every placeholder view re-checks its own text.
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(),
        [](NSObject& target, const NSNotification& note) { static_cast<UIPlaceHolderTextView&>(target).textChanged(&note); },
        UITextViewTextDidChangeNotification, nullptr);
}

void UIPlaceHolderTextView::setText(std::string text)
{
    UITextView::setText(std::move(text));
    textChanged(nullptr);
}

void UIPlaceHolderTextView::textChanged(const NSNotification*)
{
    if (m_placeholder.empty())
        return;
    if (auto label = viewWithTag(kPlaceHolderLabelTag))
        label->setAlpha(text().empty() ? 1 : 0);
}

void UIPlaceHolderTextView::drawRect(CGRect rect)
{
    if (!m_placeholder.empty()) {
        // 8 points in from the top and both sides: on a 320-wide view the label is 304 wide, with
        // height 0 until sizeToFit below.
        const CGRect labelFrame = CGRectMake(8, 8, bounds().width() - 16, 0);
        if (!m_placeHolderLabel) {
            auto label = UIView::make<UILabel>(labelFrame);
            label->setLineBreakMode(NSLineBreakByCharWrapping);
            label->setNumberOfLines(0);
            label->setFont(font());
            label->setBackgroundColor(UIColor::clearColor());
            label->setTextColor(m_placeholderColor);
            // Hidden when it is made; the check after this block shows it if the text is empty.
            label->setAlpha(0);
            label->setTag(kPlaceHolderLabelTag);
            m_placeHolderLabel = label;
            addSubview(label);
        }
        m_placeHolderLabel->setFrame(labelFrame);
        // front() is safe here because the placeholder is non-empty; only the first UTF-16 unit,
        // the star, turns red.
        if (m_placeholder.front() == '*') {
            NSMutableAttributedString marked(m_placeholder,
                { { NSFontAttributeName, m_placeHolderLabel->font() },
                    { NSForegroundColorAttributeName, m_placeHolderLabel->textColor() } });
            marked.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSRange { 0, 1 });
            m_placeHolderLabel->setAttributedText(marked);
        } else {
            m_placeHolderLabel->setText(m_placeholder);
        }
        m_placeHolderLabel->sizeToFit();
        sendSubviewToBack(m_placeHolderLabel);
    }
    if (text().empty() && !m_placeholder.empty()) {
        if (auto label = viewWithTag(kPlaceHolderLabelTag))
            label->setAlpha(1);
    }
    UITextView::drawRect(rect);
}
