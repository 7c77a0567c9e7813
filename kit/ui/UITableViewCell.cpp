/*
 * Builds the cell's content view and text label on first use and sizes both in placeContent
 * whenever the frame changes. A tap goes to the table through a weak link that the table sets
 * while it shows the cell.
 */
#include "ui/UITableViewCell.h"

#include "ui/UILabel.h"
#include "ui/UITableView.h"

namespace {
// The platform's margin of the default style's label.
constexpr CGFloat kTextLabelMargin = 15;
}

std::shared_ptr<UIView> UITableViewCell::contentView()
{
    if (!m_contentView) {
        m_contentView = UIView::make(bounds());
        // Index 0 puts the content view behind every subview the cell already has.
        insertSubview(m_contentView, 0);
    }
    return m_contentView;
}

std::shared_ptr<UILabel> UITableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = UIView::make<UILabel>();
        contentView()->addSubview(m_textLabel);
        // The new label is sized at once, not at the next frame change.
        placeContent();
    }
    return m_textLabel;
}

// The animated argument changes nothing here.
void UITableViewCell::setSelected(bool selected, bool) { m_selected = selected; }

void UITableViewCell::setFrame(CGRect frame)
{
    UIView::setFrame(frame);
    placeContent();
}

void UITableViewCell::placeContent()
{
    CGSize size = frame().size;
    if (m_contentView)
        m_contentView->setFrame(CGRectMake(0, 0, size.width, size.height));
    if (m_textLabel)
        m_textLabel->setFrame(CGRectMake(kTextLabelMargin, 0, std::max<CGFloat>(0, size.width - 2 * kTextLabelMargin), size.height));
}

bool UITableViewCell::handleTapInside()
{
    auto table = m_tableView.lock();
    // A cell outside a table, or whose table is gone, does not claim the tap.
    return table && table->selectRowByTap(*this);
}
