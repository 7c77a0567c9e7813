/*
 * Sets a menu cell's count and its badge: hidden at 0, and capped as text from kBadgeCap on.
 */
#include "Home/QvHomePageButtonCell.h"

#include "ui/UILabel.h"

namespace {
// From here on the badge stops counting.
constexpr std::int64_t kBadgeCap = 1000;
}

std::string QvHomePageButtonCell::badgeText(std::int64_t number)
{
    // For example, 999 shows "999", while 1000 and 25000 both show "999+".
    return number >= kBadgeCap ? std::string("999+") : std::to_string(number);
}

void QvHomePageButtonCell::setShowNumber(std::int64_t number)
{
    m_showNumber = number;
    // Only exactly 0 hides the panel, so a negative count shows as its own text.
    if (auto panel = ibNumberPanel())
        panel->setHidden(number == 0);
    if (auto label = ibNumber())
        label->setText(badgeText(number));
}
