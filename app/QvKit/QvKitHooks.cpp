/*
 * Installs the alert and image-view extensions on every call. The process reset is registered only
 * on the first call, so repeated installs do not stack resets. That reset hides the HUDs, resets
 * networking and drops the map service.
 */
#include "QvKit/QvKitHooks.h"

#include "Networking/QvNetworking.h"
#include "QvKit/Map/QvMapService.h"
#include "QvKit/QvHud.h"
#include "QvKit/UIAlertView+Block.h"
#include "QvKit/UIImageView+ImageCache.h"

#include "services/process/ProcessState.h"

void QvKitHooks::install()
{
    UIAlertViewBlock::install();
    UIImageViewImageCache::install();

    static bool resetsAdded = false;
    if (resetsAdded)
        return;
    resetsAdded = true;
    ProcessState::addReset([] {
        QvHud::hideAll();
        QvNetworking::resetForTesting();
        QvMapService::resetShared();
    });
}
