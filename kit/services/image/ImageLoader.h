#pragma once
// Loads an image by URL: from the memory cache at once (the completion runs before the call
// returns), else on a later turn from the disk cache, else from the network through the kit's
// HTTP layer, storing what it downloaded in both caches. The disk cache is read and written,
// and bytes are decoded, on a decoding thread of the loader's own, one picture at a time: the
// HTTP transfer thread only moves bytes, and the main thread only sees finished images. The
// memory cache and the completion stay on the main thread. At most six pictures are in flight
// from the network at once (from the request to the end of their decoding); the others wait
// their turn. The completion runs exactly once,
// on the main thread, with the image or the error.

#include "foundation/NSError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class NSURL;
class UIImage;
class ImageCache;

enum ImageCacheType : long {
    ImageCacheTypeNone = 0,
    ImageCacheTypeDisk = 1,
    ImageCacheTypeMemory = 2,
};

inline const char* const ImageLoaderErrorDomain = "ImageLoaderErrorDomain";

class ImageLoader {
public:
    using Progress = std::function<void(std::int64_t receivedSize, std::int64_t expectedSize)>;
    using Completion = std::function<void(const std::shared_ptr<UIImage>& image, NSErrorPtr error,
        ImageCacheType cacheType, const std::shared_ptr<NSURL>& imageURL)>;
    // Bytes to an image, or nullptr. Runs on the decoding thread, so it touches no main-thread
    // state.
    using Decoder = std::function<std::shared_ptr<UIImage>(const std::string& bytes)>;

    static ImageLoader& sharedManager();

    ImageCache& imageCache();
    // An absent URL fails at once. The progress callback, when given, hears of the bytes once
    // they have all arrived.
    void downloadImageWithURL(const std::shared_ptr<NSURL>& url, Progress progress, Completion completed);

    static std::string cacheKeyForURL(const NSURL& url);

    // Replaces UIImage::imageWithData for the loads started from now on; empty restores it.
    void setImageDecoder(Decoder decoder) { m_decoder = std::move(decoder); }

    // The end of the process, in two steps: the decoding thread takes no more work (a load
    // started from then on never completes) and ends once the picture it decodes is done; then
    // it is joined, and what waited is dropped. Idempotent.
    static void stopDecodingThread();
    static void joinDecodingThread();

private:
    ImageLoader() = default;

    Decoder m_decoder;
};
