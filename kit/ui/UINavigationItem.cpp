#include "ui/UINavigationItem.h"

#include "ui/UIView.h"

// The bar is drawn from the item's state when the screen is rendered, so there is nothing to
// animate here.
void UINavigationItem::setHidesBackButton(bool hides, bool) { m_hidesBackButton = hides; }
