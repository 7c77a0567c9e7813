#include "QvKit/UIAlertView+Block.h"

#include "ui/UIAlertView.h"

namespace {

const char blockKey = 0;

}

void UIAlertViewBlock::install()
{
    // Every alert that is its own delegate answers taps through this extension.
    UIAlertView::setClickedButtonExtension(&UIAlertViewBlock::alertView);
}

void UIAlertViewBlock::showAlertViewWithCompleteBlock(const std::shared_ptr<UIAlertView>& alert, CompleteBlock block)
{
    if (!alert)
        return;
    if (block) {
        alert->removeAllAssociatedValues();
        alert->setAssociatedValue(&blockKey, std::move(block));
        alert->setDelegate(alert);
    }
    alert->show();
}

void UIAlertViewBlock::alertView(const std::shared_ptr<UIAlertView>& alert, long buttonIndex)
{
    if (!alert)
        return;
    // A copy: the callback may show the alert again with another one.
    if (auto block = alert->associated<CompleteBlock>(&blockKey))
        block(buttonIndex);
}
