/*
 * Loads an image by URL in three stages. The memory cache answers synchronously; otherwise a task
 * on the main run loop tries the disk bytes; otherwise an HTTP GET fetches the bytes, decodes them
 * and stores them in both caches. Each branch ends in one call, either of the completion or of
 * fail, which logs the error and reports a null image with SDImageCacheTypeNone. The cache key is
 * the URL's absolute string, so two spellings of one address are cached apart.
 */
#include "services/image/SDWebImageManager.h"

#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/NSURLError.h"
#include "services/image/SDImageCache.h"
#include "services/log/DDLogMacros.h"
#include "ui/UIImage.h"

#include <vector>

namespace {

std::shared_ptr<UIImage> decode(const std::string& bytes)
{
    return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void fail(const SDWebImageManager::Completion& completed, const std::shared_ptr<NSURL>& url, NSErrorPtr error)
{
    DDLogVerbose("image load failed ({}): {}", url ? url->absoluteString() : std::string("no URL"), error->description());
    if (completed)
        completed(nullptr, std::move(error), SDImageCacheTypeNone, url);
}

void download(const std::shared_ptr<NSURL>& url, SDWebImageManager::Progress progress, SDWebImageManager::Completion completed)
{
    std::string key = SDWebImageManager::cacheKeyForURL(*url);
    // The callback holds its own copies of the URL, key and callbacks, so it outlives this call.
    // The checks run in order: transport error, then a status outside 200–299 (a 404 becomes
    // NSURLErrorBadServerResponse carrying 404), then decoding.
    HTTPDataClient::GET(url->absoluteString(), [url, key, progress = std::move(progress), completed = std::move(completed)](const HTTPReply& reply) {
        if (reply.transportError)
            return fail(completed, url, reply.transportError);
        if (reply.statusCode < 200 || reply.statusCode >= 300) {
            return fail(completed, url,
                makeURLError(NSURLErrorDomain, NSURLErrorBadServerResponse, "The image could not be loaded.",
                    { { NSErrorFailingURLStringKey, url->absoluteString() }, { AFHTTPStatusCodeKey, reply.statusCode } }));
        }
        // Only the whole reply is seen here, so progress is reported once, with received and
        // expected both equal to the body size.
        if (progress)
            progress(static_cast<std::int64_t>(reply.body.size()), static_cast<std::int64_t>(reply.body.size()));
        auto image = decode(reply.body);
        if (!image) {
            return fail(completed, url,
                makeURLError(NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "The image could not be decoded.",
                    { { NSErrorFailingURLStringKey, url->absoluteString() } }));
        }
        // The result of the disk write is ignored: a failed write is only logged, and the image is
        // still delivered, with SDImageCacheTypeNone because it came from neither cache.
        SDImageCache::sharedImageCache().storeImage(image, reply.body, key);
        if (completed)
            completed(image, nullptr, SDImageCacheTypeNone, url);
    });
}

}

SDWebImageManager& SDWebImageManager::sharedManager()
{
    static auto* shared = new SDWebImageManager;
    return *shared;
}

SDImageCache& SDWebImageManager::imageCache() { return SDImageCache::sharedImageCache(); }

std::string SDWebImageManager::cacheKeyForURL(const NSURL& url) { return url.absoluteString(); }

void SDWebImageManager::downloadImageWithURL(const std::shared_ptr<NSURL>& url, Progress progress, Completion completed)
{
    if (!url) {
        return fail(completed, url, makeURLError(NSURLErrorDomain, NSURLErrorBadURL, "Trying to load an absent URL."));
    }
    auto& cache = imageCache();
    std::string key = cacheKeyForURL(*url);
    if (auto image = cache.imageFromMemoryCacheForKey(key)) {
        if (completed)
            completed(image, nullptr, SDImageCacheTypeMemory, url);
        return;
    }
    // The disk is read on a later turn, so the caller's own set-up finishes first.
    RunLoop::main().async([url, key, progress = std::move(progress), completed = std::move(completed)]() mutable {
        auto& cache = SDImageCache::sharedImageCache();
        // A cache file that exists but does not decode is not an error: the load falls through to
        // the download below.
        if (auto bytes = cache.diskImageDataForKey(key)) {
            if (auto image = decode(*bytes)) {
                // A disk hit is copied into the memory cache, so the next request for this key
                // completes synchronously.
                cache.storeImageInMemory(image, key);
                if (completed)
                    completed(image, nullptr, SDImageCacheTypeDisk, url);
                return;
            }
            DDLogVerbose("image cache file not readable as an image, loading again ({})", url->absoluteString());
        }
        download(url, std::move(progress), std::move(completed));
    });
}
