#pragma once
// An image view's image from a URL. The placeholder shows at once; the loaded image replaces it
// when the load succeeds. The completion runs on the main thread once the load has ended, also
// on failure (the placeholder then stays); a load that the memory cache serves completes before
// the call returns. A later call on the same view supersedes the earlier load: its result is then
// neither shown nor reported.
//
//   setImageWithURL(imageView, NSURL::URLWithString(text), UIImage::imageNamed("DefaultImage-M"),
//       nullptr, [](auto& image, auto error, auto cacheType, auto& url) { ... });

#include "services/image/ImageLoader.h"

#include <memory>

class NSURL;
class UIImage;
class UIImageView;

void setImageWithURL(const std::shared_ptr<UIImageView>& imageView, const std::shared_ptr<NSURL>& url,
    const std::shared_ptr<UIImage>& placeholder, ImageLoader::Progress progress = nullptr,
    ImageLoader::Completion completed = nullptr);

// Drops the view's load in flight, if any: its result will be ignored.
void cancelCurrentImageLoad(UIImageView& imageView);
