/*
 * Keeps the toast and the loading indicator in two process-wide slots that are never destroyed.
 * Showing either one first replaces what is in its slot. hideAll empties both.
 */
#include "QvKit/QvHud.h"

#include "services/hud/Hud.h"

namespace {

// Process-wide and never destroyed, like the HUDs' run-loop timers that may outlive a test.
std::shared_ptr<Hud>& toastSlot()
{
    static auto* slot = new std::shared_ptr<Hud>;
    return *slot;
}

std::shared_ptr<Hud>& loadingSlot()
{
    static auto* slot = new std::shared_ptr<Hud>;
    return *slot;
}

}

void QvHud::toastMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view)
{
    auto& slot = toastSlot();
    // The slot is emptied before the old toast hides without animation, so the replaced toast
    // never lingers under the new one.
    if (auto previous = std::move(slot)) {
        slot = nullptr;
        previous->hide(false);
    }
    auto hud = Hud::showAddedTo(view, true);
    slot = hud;
    hud->setMode(HudModeText);
    hud->setDetailsLabelText(text);
    hud->setMargin(10);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    // The toast hides itself with animation after kToastDuration (3 s). The slot still holds it
    // afterwards, and toastHud returns that hidden toast.
    hud->hide(true, kToastDuration);
}

void QvHud::showHudMessage(const std::optional<std::string>& text, const std::shared_ptr<UIView>& view)
{
    hideHudMessage();
    auto hud = Hud::initWithView(view);
    loadingSlot() = hud;
    if (view)
        view->addSubview(hud);
    hud->setLabelText(text);
    hud->show(true);
}

void QvHud::hideHudMessage()
{
    // The slot is taken and cleared before removal, so a second call finds it empty and does
    // nothing.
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

std::shared_ptr<Hud> QvHud::toastHud() { return toastSlot(); }

std::shared_ptr<Hud> QvHud::loadingHud() { return loadingSlot(); }
