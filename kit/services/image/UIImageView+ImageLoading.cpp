/*
 * Ties each load to its view through a token. Every call stores a fresh number from a process-wide
 * counter as the view's associated value under loadKey. The completion acts only while the view
 * still holds that same number. Cancelling removes the token, so the result of any load in flight
 * is ignored.
 */
#include "services/image/UIImageView+ImageLoading.h"

#include "ui/UIImageView.h"

#include <cstdint>

namespace {

// The view's current load; a result that arrives for any other is stale.
const char loadKey = 0;

std::uint64_t nextLoad()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

}

void cancelCurrentImageLoad(UIImageView& imageView) { imageView.removeAssociatedValue(&loadKey); }

void setImageWithURL(const std::shared_ptr<UIImageView>& imageView, const std::shared_ptr<NSURL>& url,
    const std::shared_ptr<UIImage>& placeholder, ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    if (!imageView)
        return;
    // The counter starts at 1 and only grows, so a stale completion cannot match the token of a
    // newer load.
    std::uint64_t load = nextLoad();
    imageView->setAssociatedValue(&loadKey, load);
    imageView->setImage(placeholder);

    std::weak_ptr<UIImageView> weakView = imageView;
    ImageLoader::sharedManager().downloadImageWithURL(url, std::move(progress),
        [weakView, load, completed = std::move(completed)](const std::shared_ptr<UIImage>& image, NSErrorPtr error,
            ImageCacheType cacheType, const std::shared_ptr<NSURL>& imageURL) {
            // The view is held weakly: a load does not keep a dismissed view alive, and a
            // destroyed view drops the result.
            auto view = weakView.lock();
            if (!view || view->associated<std::uint64_t>(&loadKey) != load)
                return;
            // The token is cleared before anything else, so any later completion carrying this
            // number would be ignored.
            view->removeAssociatedValue(&loadKey);
            if (image) {
                view->setImage(image);
                view->setNeedsLayout();
            }
            if (completed)
                completed(image, std::move(error), cacheType, imageURL);
        });
}
