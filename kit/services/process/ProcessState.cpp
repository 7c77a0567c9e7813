/*
 * Records the hooks, storyboard registrations, images folder and clock mode that startup
 * installed. On reset it clears shared services, runs the resets added through addReset, then puts
 * the recorded values back. markStarted must run after startup has set those values. reset may
 * then run any number of times, and it empties the main run loop last.
 */
#include "services/process/ProcessState.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSObject.h"
#include "foundation/RunLoop.h"
#include "foundation/UIDevice.h"
#include "services/audio/AudioServices.h"
#include "services/http/CurlSession.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/Reachability.h"
#include "services/image/ImageCache.h"
#include "services/image/ImageLoader.h"
#include "services/location/LocationSimulator.h"
#include "services/model/MappedModelClass.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UIKeyboard.h"
#include "ui/UIStoryboard.h"
#include "ui/UITextInputMode.h"
#include "ui/UIWebView.h"

#include <vector>

namespace {

// Filled only by markStarted. Before that call, reset installs default-constructed hooks, an empty
// images folder and the virtual clock turned off.
struct StartupState {
    UIAlertView::ClickedButtonExtension alertExtension;
    UIImageView::LayoutHook imageViewLayout;
    UIWebView::LoadHook webViewLoad;
    UIStoryboard::Registrations storyboards;
    std::string imagesFolder;
    bool virtualClock { false };
};

StartupState& startup()
{
    static StartupState state;
    return state;
}

std::vector<std::function<void()>>& extraResets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

}

namespace ProcessState {

void markStarted()
{
    auto& state = startup();
    state.alertExtension = UIAlertView::clickedButtonExtension();
    state.imageViewLayout = UIImageView::layoutHook();
    state.webViewLoad = UIWebView::loadHook();
    state.storyboards = UIStoryboard::registrations();
    state.imagesFolder = UIImage::imagesFolder();
    state.virtualClock = RunLoop::main().isVirtualClock();
}

void addReset(std::function<void()> reset)
{
    // Empty functions are dropped, because calling an empty std::function throws.
    if (reset)
        extraResets().push_back(std::move(reset));
}

void reset()
{
    // Added resets run first, in the order they were added, before the built-in services are
    // cleared.
    for (auto& extra : extraResets())
        extra();
    UIAlertView::dismissAllAlerts();
    UIKeyboard::reset();
    UITextInputMode::currentInputMode()->setPrimaryLanguage("en-US");
    UIApplication::setSharedApplication(nullptr);
    UIApplication::setExitHandler(nullptr);
    NSNotificationCenter::defaultCenter().removeAllObservers();
    auto& imageCache = ImageCache::sharedImageCache();
    imageCache.clearMemory();
    // Cache sizes go back to their fixed defaults, not to values recorded at startup.
    imageCache.setMaxMemoryBytes(ImageCache::kDefaultMaxMemoryBytes);
    imageCache.setMaxDiskBytes(ImageCache::kDefaultMaxDiskBytes);
    ImageLoader::sharedManager().setImageDecoder(nullptr);
    HTTPDataClient::setMaximumDownloadLength(kMaximumDownloadLength);
    // A server that went away with the last test is not held by a connection kept for reuse.
    CurlSession::closeIdleConnectionsOfAllSessions();
    Reachability::sharedManager()->stopMonitoring();
    LocationSimulator::reset();
    AudioServicesClearPlayedSystemSounds();
    setProgrammingErrorHandler(nullptr);
    UIDevice::currentDevice().reset();
    MappedModelClass::forgetResolutions();

    // The recorded hooks are reapplied after the clearing above, so replacements installed since
    // then do not carry over.
    const auto& state = startup();
    UIAlertView::setClickedButtonExtension(state.alertExtension);
    UIImageView::setLayoutHook(state.imageViewLayout);
    UIWebView::setLoadHook(state.webViewLoad);
    UIStoryboard::setRegistrations(state.storyboards);
    // Setting the folder also empties the cache of named images.
    UIImage::setImagesFolder(state.imagesFolder);

    // Last: what the steps above scheduled goes too.
    RunLoop::main().reset();
    // The recorded clock mode is reapplied once the loop has been emptied.
    RunLoop::main().setVirtualClock(state.virtualClock);
}

}
