/*
 * Shows a centred spinner on an image view while an image loads from a URL. The spinner is stored
 * on the view, added and started through the main run loop, kept centred by a layout hook
 * installed once, and taken away when the load ends, whether or not it succeeded.
 */
#include "QvKit/UIImageView+ImageCache.h"

#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "services/image/UIImageView+ImageLoading.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIImageView.h"

namespace {

const char activityIndicatorKey = 0;

}

// Until this runs, a spinner keeps the frame it was given when added, even after the image view
// changes size.
void UIImageViewImageCache::install()
{
    // The kit's image view runs its generic layout, then this hook: the override for all of them.
    UIImageView::setLayoutHook([](const std::shared_ptr<UIImageView>& imageView) {
        UIImageViewImageCache::updateActivityIndicatorFrame(*imageView);
    });
}

void UIImageViewImageCache::cacheImageWithURL(const std::shared_ptr<UIImageView>& imageView,
    const std::optional<std::string>& url, const std::shared_ptr<UIImage>& placeHolder)
{
    // No spinner and no load for a missing view or an absent or empty URL.
    if (!imageView || !url || url->empty())
        return;
    addActivityIndicatorWithStyle(imageView, UIActivityIndicatorViewStyleWhiteLarge);
    // The completion holds the view weakly, so a load that finishes after the view is gone does
    // nothing.
    std::weak_ptr<UIImageView> weakView = imageView;
    setImageWithURL(imageView, NSURL::URLWithString(*url), placeHolder, [](std::int64_t, std::int64_t) { },
        [weakView](const std::shared_ptr<UIImage>&, NSErrorPtr, ImageCacheType, const std::shared_ptr<NSURL>&) {
            if (auto view = weakView.lock())
                removeActivityIndicator(*view);
        });
}

std::shared_ptr<UIActivityIndicatorView> UIImageViewImageCache::activityIndicator(const UIImageView& imageView)
{
    return imageView.associated<std::shared_ptr<UIActivityIndicatorView>>(&activityIndicatorKey);
}

void UIImageViewImageCache::setActivityIndicator(UIImageView& imageView, std::shared_ptr<UIActivityIndicatorView> indicator)
{
    if (indicator)
        imageView.setAssociatedValue(&activityIndicatorKey, std::move(indicator));
    else
        imageView.removeAssociatedValue(&activityIndicatorKey);
}

void UIImageViewImageCache::addActivityIndicatorWithStyle(const std::shared_ptr<UIImageView>& imageView, long style)
{
    if (!imageView)
        return;
    // A view that already has a spinner keeps it; only the start step below is posted again.
    if (!activityIndicator(*imageView)) {
        auto indicator = UIActivityIndicatorView::makeWithStyle(static_cast<UIActivityIndicatorViewStyle>(style));
        setActivityIndicator(*imageView, indicator);
        indicator->setAutoresizingMask(UIViewAutoresizingNone);
        // Centred from the spinner's own size: a 200×100 view with a 37×37 spinner gives an origin
        // of (81.5, 31.5).
        updateActivityIndicatorFrame(*imageView);
        // Each step looks the spinner up when it runs: a load that has already ended has taken
        // it away, and then nothing shows.
        RunLoop::main().async([imageView] {
            if (auto current = activityIndicator(*imageView))
                imageView->addSubview(current);
        });
    }
    // Like the add step, this block holds the view strongly until it runs.
    RunLoop::main().async([imageView] {
        if (auto current = activityIndicator(*imageView))
            current->startAnimating();
    });
}

void UIImageViewImageCache::updateActivityIndicatorFrame(UIImageView& imageView)
{
    auto indicator = activityIndicator(imageView);
    if (!indicator)
        return;
    CGSize size = indicator->bounds().size;
    auto x = static_cast<float>((imageView.frame().width() - size.width) * 0.5);
    auto y = static_cast<float>((imageView.frame().height() - size.height) * 0.5);
    indicator->setFrame(CGRectMake(x, y, size.width, size.height));
}

void UIImageViewImageCache::removeActivityIndicator(UIImageView& imageView)
{
    auto indicator = activityIndicator(imageView);
    if (!indicator)
        return;
    // Clearing the stored spinner is what makes any add or start step still waiting find nothing
    // to do.
    indicator->removeFromSuperview();
    setActivityIndicator(imageView, nullptr);
}
