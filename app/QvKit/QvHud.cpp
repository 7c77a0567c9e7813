#include "QvKit/QvHud.h"

#include "services/hud/MBProgressHUD.h"

namespace {

// Process-wide and never destroyed, like the HUDs' run-loop timers that may outlive a test.
std::shared_ptr<MBProgressHUD>& toastSlot()
{
    static auto* slot = new std::shared_ptr<MBProgressHUD>;
    return *slot;
}

std::shared_ptr<MBProgressHUD>& loadingSlot()
{
    static auto* slot = new std::shared_ptr<MBProgressHUD>;
    return *slot;
}

}

void QvHud::toastMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view)
{
    auto& slot = toastSlot();
    if (auto previous = std::move(slot)) {
        slot = nullptr;
        previous->hide(false);
    }
    auto hud = MBProgressHUD::showHUDAddedTo(view, true);
    slot = hud;
    hud->setMode(MBProgressHUDModeText);
    hud->setDetailsLabelText(text);
    hud->setMargin(10);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    hud->hide(true, kToastDuration);
}

void QvHud::showHudMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view)
{
    hideHudMessage();
    auto hud = MBProgressHUD::initWithView(view);
    loadingSlot() = hud;
    if (view)
        view->addSubview(hud);
    hud->setLabelText(text);
    hud->show(true);
}

void QvHud::hideHudMessage()
{
    auto hud = std::move(loadingSlot());
    loadingSlot() = nullptr;
    if (hud)
        hud->removeFromSuperview();
}

void QvHud::hideAll()
{
    hideHudMessage();
    auto toast = std::move(toastSlot());
    toastSlot() = nullptr;
    if (toast)
        toast->removeFromSuperview();
}

std::shared_ptr<MBProgressHUD> QvHud::toastHud() { return toastSlot(); }

std::shared_ptr<MBProgressHUD> QvHud::loadingHud() { return loadingSlot(); }
