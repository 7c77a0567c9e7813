#pragma once
// Loads an image by URL: from the memory cache at once (the completion runs before the call
// returns), else on a later turn from the disk cache, else from the network through the kit's
// HTTP layer, storing what it downloaded in both caches. The completion runs exactly once, on
// the main thread, with the image or the error.

#include "foundation/NSError.h"

#include <cstdint>
#include <functional>
#include <memory>

class NSURL;
class UIImage;
class SDImageCache;

enum SDImageCacheType : long {
    SDImageCacheTypeNone = 0,
    SDImageCacheTypeDisk = 1,
    SDImageCacheTypeMemory = 2,
};

inline const char* const SDWebImageErrorDomain = "SDWebImageErrorDomain";

class SDWebImageManager {
public:
    using Progress = std::function<void(std::int64_t receivedSize, std::int64_t expectedSize)>;
    using Completion = std::function<void(const std::shared_ptr<UIImage>& image, NSErrorPtr error,
        SDImageCacheType cacheType, const std::shared_ptr<NSURL>& imageURL)>;

    static SDWebImageManager& sharedManager();

    SDImageCache& imageCache();
    // An absent URL fails at once. The progress callback, when given, hears of the bytes once
    // they have all arrived.
    void downloadImageWithURL(const std::shared_ptr<NSURL>& url, Progress progress, Completion completed);

    static std::string cacheKeyForURL(const NSURL& url);

private:
    SDWebImageManager() = default;
};
