/*
 * Shows a transparent overlay that covers its host view and centres a box holding an activity
 * indicator and two labels. The mode and text setters store state and call updateContent, which
 * hides or shows each part and asks for layout. layoutSubviews then sizes the visible parts and
 * stacks them in the middle. show and hide fade the alpha. Two run-loop timers hold the delayed
 * hide and the end of the fade; each is cancelled whenever a newer show, hide or removal from the
 * host overrides it.
 */
#include "services/hud/Hud.h"

#include "ui/UIActivityIndicatorView.h"
#include "ui/UILabel.h"

#include <algorithm>

namespace {
// Between the indicator and the labels, and between the two labels.
constexpr CGFloat kPadding = 4;
}

Hud::Hud(CGRect frame)
    : UIView(frame)
{
}

std::shared_ptr<Hud> Hud::initWithView(const std::shared_ptr<UIView>& view)
{
    // A null host gives a zero-size frame; didMoveToSuperview and layoutSubviews resize the HUD to
    // its host once it has one.
    auto hud = UIView::make<Hud>(view ? view->bounds() : CGRectZero);
    // setUp must run before any setter, since updateContent and layoutSubviews dereference the
    // indicator and labels it creates.
    hud->setUp();
    return hud;
}

std::shared_ptr<Hud> Hud::showAddedTo(const std::shared_ptr<UIView>& view, bool animated)
{
    auto hud = initWithView(view);
    hud->setRemoveFromSuperViewOnHide(true);
    if (view)
        view->addSubview(hud);
    hud->show(animated);
    return hud;
}

void Hud::setUp()
{
    // Flexible width and height keep the overlay covering the host as the host resizes between
    // layouts.
    setAutoresizingMask(static_cast<UIViewAutoresizing>(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
    setBackgroundColor(UIColor::clearColor());
    // Hidden until shown.
    setAlpha(0);

    m_indicator = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleWhiteLarge);
    m_label = UIView::make<UILabel>();
    m_label->setFont(UIFont::systemFontOfSize(16));
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setTextAlignment(NSTextAlignmentCenter);
    m_label->setNumberOfLines(1);
    m_detailsLabel = UIView::make<UILabel>();
    m_detailsLabel->setFont(UIFont::systemFontOfSize(12));
    m_detailsLabel->setTextColor(UIColor::whiteColor());
    m_detailsLabel->setTextAlignment(NSTextAlignmentCenter);
    m_detailsLabel->setNumberOfLines(0);
    addSubview(m_indicator);
    addSubview(m_label);
    addSubview(m_detailsLabel);
    // Applies the initial state: the default mode and unset texts leave only the spinning
    // indicator visible.
    updateContent();
}

void Hud::setMode(HudMode mode)
{
    m_mode = mode;
    updateContent();
}

void Hud::setLabelText(std::optional<std::string> text)
{
    m_labelText = std::move(text);
    updateContent();
}

void Hud::setDetailsLabelText(std::optional<std::string> text)
{
    m_detailsLabelText = std::move(text);
    updateContent();
}

void Hud::setMargin(CGFloat margin)
{
    m_margin = margin;
    setNeedsLayout();
}

void Hud::updateContent()
{
    // Only the indeterminate mode shows and animates the indicator; every other mode value,
    // HudModeText included, hides and stops it.
    bool spinning = m_mode == HudModeIndeterminate;
    m_indicator->setHidden(!spinning);
    if (spinning)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
    m_label->setText(m_labelText.value_or(""));
    // An unset text and an empty one both hide the label, and a hidden part takes no room in
    // layoutSubviews.
    m_label->setHidden(m_label->text().empty());
    m_detailsLabel->setText(m_detailsLabelText.value_or(""));
    m_detailsLabel->setHidden(m_detailsLabel->text().empty());
    setNeedsLayout();
}

void Hud::layoutSubviews()
{
    // The overlay always covers its host entirely.
    if (auto host = superview())
        setFrame(host->bounds());
    UIView::layoutSubviews();

    CGSize area = bounds().size;
    // Content may span the host width less two margins on each side, clamped at zero so a narrow
    // host never gives the labels a negative width.
    CGFloat maxWidth = std::max<CGFloat>(0, area.width - 4 * m_margin);
    CGSize indicatorSize = m_indicator->isHidden() ? CGSize {} : m_indicator->bounds().size;
    CGSize labelSize = m_label->isHidden() ? CGSize {} : m_label->sizeThatFits({ maxWidth, 0 });
    CGSize detailsSize = m_detailsLabel->isHidden() ? CGSize {} : m_detailsLabel->sizeThatFits({ maxWidth, 0 });
    labelSize.width = std::min(labelSize.width, maxWidth);
    detailsSize.width = std::min(detailsSize.width, maxWidth);

    // For example, a 320×480 host, margin 20, a 37×37 indicator and a 100×20 label give width 100,
    // height 37+20+4 = 61, top 209.5 and a box of (90, 189.5, 140, 101).
    CGFloat width = std::max({ indicatorSize.width, labelSize.width, detailsSize.width });
    CGFloat height = 0;
    int parts = 0;
    for (CGFloat part : { indicatorSize.height, labelSize.height, detailsSize.height }) {
        if (part > 0) {
            height += part;
            ++parts;
        }
    }
    if (parts > 1)
        height += kPadding * (parts - 1);

    CGFloat top = (area.height - height) / 2;
    m_boxFrame = CGRectMake((area.width - width) / 2 - m_margin, top - m_margin, width + 2 * m_margin, height + 2 * m_margin);
    // Each visible part is centred horizontally and placed below the previous one, so the stack
    // order is indicator, label, then details; zero-height parts are skipped without adding
    // padding.
    auto place = [&](UIView& view, CGSize size) {
        if (size.height <= 0)
            return;
        view.setFrame(CGRectMake((area.width - size.width) / 2, top, size.width, size.height));
        top += size.height + kPadding;
    };
    place(*m_indicator, indicatorSize);
    place(*m_label, labelSize);
    place(*m_detailsLabel, detailsSize);
}

void Hud::cancelTimer(std::optional<RunLoop::TimerId>& timer)
{
    if (timer)
        RunLoop::main().cancel(*timer);
    timer.reset();
}

void Hud::show(bool animated)
{
    // Cancelling both timers stops an earlier delayed hide or fade end from later fading out or
    // removing a HUD that has just been shown again.
    cancelTimer(m_delayTimer);
    cancelTimer(m_fadeTimer);
    m_visible = true;
    setNeedsLayout();
    if (animated)
        UIView::animateWithDuration(kAnimationDuration, [this] { setAlpha(1); });
    else
        setAlpha(1);
}

void Hud::hide(bool animated)
{
    cancelTimer(m_delayTimer);
    cancelTimer(m_fadeTimer);
    m_visible = false;
    if (!animated) {
        done();
        return;
    }
    UIView::animateWithDuration(kAnimationDuration, [this] { setAlpha(0); });
    // The timer holds only a weak pointer, so it never keeps the HUD alive; if the HUD is gone
    // when it fires, nothing happens.
    std::weak_ptr<Hud> weak = weakSelf<Hud>();
    m_fadeTimer = RunLoop::main().after(kAnimationDuration, [weak] {
        if (auto hud = weak.lock()) {
            // The id is cleared before done runs, so a later cancelTimer does not cancel a timer
            // that has already fired.
            hud->m_fadeTimer.reset();
            hud->done();
        }
    });
}

void Hud::hide(bool animated, double delay)
{
    // Only the delay timer is replaced; a fade already under way keeps going until the delay fires
    // and hide starts over.
    cancelTimer(m_delayTimer);
    std::weak_ptr<Hud> weak = weakSelf<Hud>();
    m_delayTimer = RunLoop::main().after(delay, [weak, animated] {
        if (auto hud = weak.lock()) {
            // Cleared before hide so that hasPendingHide is already false while the hide runs.
            hud->m_delayTimer.reset();
            hud->hide(animated);
        }
    });
}

void Hud::done()
{
    // Sets the alpha for the path without animation; after a fade it is already zero.
    setAlpha(0);
    if (m_removeFromSuperViewOnHide)
        removeFromSuperview();
}

void Hud::didMoveToSuperview()
{
    // Re-fits to the new host's bounds; on removal, the pending timers are dropped instead.
    if (superview()) {
        setFrame(superview()->bounds());
        setNeedsLayout();
        return;
    }
    // Off its host, a pending hide has nothing left to do.
    cancelTimer(m_delayTimer);
    cancelTimer(m_fadeTimer);
}
