/*
 * Builds the title cell's two subviews once, a centred label filling the cell and a bar pinned
 * along its bottom, and lets the bar's visibility hold whether the cell is marked. setTheOne
 * changes the label colour and the bar together, and setFrame solves the constraints again when
 * the size changes.
 */
#include "QvKit/QvTabViewSelectorCell.h"

#include "ui/ConstraintMaker.h"
#include "ui/LayoutEngine.h"
#include "ui/UILabel.h"

namespace {

// The bar draws itself as a line under the title on the device's screens.
class QvTabViewSelectorLine : public UIView {
public:
    std::string screenDescription() const override { return "━━━━━━"; }

protected:
    friend class UIView;
    QvTabViewSelectorLine() = default;
};

} // namespace

// Each subview is made only when absent, so a second run adds no duplicate views or constraints;
// the layout is then solved once for both.
void QvTabViewSelectorCell::doInit()
{
    setBackgroundColor(UIColor::whiteColor());
    auto cell = self<UIView>();
    if (!m_labelTitle) {
        m_labelTitle = UIView::make<UILabel>();
        m_labelTitle->setTextAlignment(NSTextAlignmentCenter);
        m_labelTitle->setTextColor(UIColor::blackColor());
        addSubview(m_labelTitle);
        m_labelTitle->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(cell); });
    }
    if (!m_viewLine) {
        m_viewLine = UIView::make<QvTabViewSelectorLine>();
        m_viewLine->setBackgroundColor(markColor());
        // Hidden at start: every cell begins unmarked until setTheOne(true).
        m_viewLine->setHidden(true);
        addSubview(m_viewLine);
        m_viewLine->makeConstraints([&](ConstraintMaker& make) {
            make.left().right().bottom().equalTo(cell);
            make.height().equalTo(kLineHeight);
        });
    }
    LayoutEngine::solve(*this);
}

std::string QvTabViewSelectorCell::title() const { return m_labelTitle->text(); }

void QvTabViewSelectorCell::setTitle(const std::string& title) { m_labelTitle->setText(title); }

// The bar's visibility is the only record of the mark; the label colour changes alongside it but
// is never read back.
bool QvTabViewSelectorCell::theOne() const { return !m_viewLine->isHidden(); }

void QvTabViewSelectorCell::setTheOne(bool theOne)
{
    m_labelTitle->setTextColor(theOne ? markColor() : UIColor::blackColor());
    m_viewLine->setHidden(!theOne);
}

void QvTabViewSelectorCell::setFrame(CGRect frame)
{
    // Compared before the base call replaces the frame, so a move that keeps the same size skips
    // the solve.
    bool resized = frame.size != this->frame().size;
    UICollectionViewCell::setFrame(frame);
    // What the constraints pin to the cell follows its size at once.
    if (resized)
        LayoutEngine::solve(*this);
}
